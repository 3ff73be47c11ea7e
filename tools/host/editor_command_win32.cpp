/*
 * Loads a plug-in, opens its editor in a window, keeps that window running, and can save a picture
 * of it. An error from one of these steps is printed and gives exit code 1. The session is
 * declared after the plug-in, so on return it closes while the plug-in is still loaded.
 */
#include "commands.h"
#include "editor_session.h"
#include "loaded_plugin.h"

namespace HostTool {

using namespace Steinberg;

namespace {

int Fail(Console console, const std::string& error)
{
    console.err << "error: " << error << "\n";
    return 1;
}

}  // namespace

int RunEditor(const CommandLine& command, Console console)
{
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    const PluginInstance& instance = *plugin.value->instance;
    const Parsed<std::unique_ptr<EditorSession>> session = EditorSession::Open(instance.controller(), instance.name());
    if (!session.ok())
        return Fail(console, session.error);
    EditorWindow& window = (*session.value)->window();
    console.out << "editor: " << (*session.value)->width() << " x " << (*session.value)->height() << "\n"
                << std::flush;
    // True means the time ran out with the window still there to capture. Without a time limit the
    // pump ends only when the window is closed, so no screenshot is written.
    const bool open = window.pump(command.editorSeconds);
    if (open && command.screenshotPath) {
        if (const std::string error = (*session.value)->saveScreenshot(*command.screenshotPath); !error.empty())
            return Fail(console, error);
        console.out << "screenshot: " << *command.screenshotPath << "\n";
    }
    console.out << (open ? "editor closed after the time given\n" : "editor window closed\n");
    return 0;
}

}  // namespace HostTool
