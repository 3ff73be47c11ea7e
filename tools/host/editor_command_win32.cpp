#include "commands.h"
#include "editor_session.h"
#include "loaded_plugin.h"

namespace HostTool {

using namespace Steinberg;

namespace {

// A screenshot without --seconds is taken once the view has drawn, at the latest after this.
constexpr double kMostSecondsToDraw = 5.0;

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
    // Without a time, a screenshot is what the run is for: taken once the view has drawn, then the
    // editor closes; without either, the window stays until the user closes it.
    const bool shotOnly = command.screenshotPath && !command.editorSeconds;
    const bool open = shotOnly ? window.pumpUntilDrawn(kMostSecondsToDraw) : window.pump(command.editorSeconds);
    if (open && command.screenshotPath) {
        if (const std::string error = (*session.value)->saveScreenshot(*command.screenshotPath); !error.empty())
            return Fail(console, error);
        console.out << "screenshot: " << *command.screenshotPath << "\n";
    }
    console.out << (!open ? "editor window closed\n"
                    : shotOnly ? "editor closed after the screenshot\n"
                               : "editor closed after the time given\n");
    return 0;
}

}  // namespace HostTool
