#include <algorithm>
#include <cctype>

#include "bmp_image.h"
#include "commands.h"
#include "editor_window.h"
#include "file_bytes.h"
#include "loaded_plugin.h"
#include "pluginterfaces/gui/iplugview.h"
#include "png_image.h"

namespace HostTool {

using namespace Steinberg;

namespace {

constexpr int kDefaultWidth = 400;  // for a view that gives no size
constexpr int kDefaultHeight = 300;

int Fail(Console console, const std::string& error)
{
    console.err << "error: " << error << "\n";
    return 1;
}

// The host side of a view: it asks to be resized and gets the window's new client size.
class PlugFrame : public IPlugFrame {
public:
    explicit PlugFrame(EditorWindow& window) : window_(window) { FUNKNOWN_CTOR }
    virtual ~PlugFrame() { FUNKNOWN_DTOR }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        if (!view || !newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
            return kInvalidArgument;
        if (!window_.resizeClient(newSize->getWidth(), newSize->getHeight()))
            return kResultFalse;
        view->onSize(newSize);
        return kResultTrue;
    }

    DECLARE_FUNKNOWN_METHODS

private:
    EditorWindow& window_;
};

// The interface identifier constant: the packaged SDK defines no IPlugFrame::iid object.
IMPLEMENT_FUNKNOWN_METHODS(PlugFrame, IPlugFrame, IPlugFrame_iid)

// Attaches the view for the life of the object, and takes it off the window at the end.
class AttachedView {
public:
    AttachedView(IPlugView* view, IPlugFrame* frame) : view_(view) { view_->setFrame(frame); }
    ~AttachedView()
    {
        if (attached_)
            view_->removed();
        view_->setFrame(nullptr);
    }
    tresult attach(void* window)
    {
        const tresult result = view_->attached(window, kPlatformTypeHWND);
        attached_ = result == kResultOk;
        return result;
    }

private:
    IPlugView* view_;
    bool attached_ = false;
};

bool EndsWith(const std::string& text, const char* lowerSuffix)
{
    const std::string suffix(lowerSuffix);
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string SaveScreenshot(const EditorWindow& window, const std::string& path)
{
    const bool png = EndsWith(path, ".png");
    if (!png && !EndsWith(path, ".bmp"))
        return "screenshots are written as BMP or PNG: give a file name ending in .bmp or .png";
    int width = 0;
    int height = 0;
    const Parsed<std::vector<uint32_t>> pixels = window.capture(width, height);
    if (!pixels.ok())
        return pixels.error;
    const Parsed<std::vector<uint8_t>> image =
        png ? EncodePng(width, height, *pixels.value) : EncodeBmp(width, height, *pixels.value);
    return image.ok() ? WriteFileBytes(path, *image.value) : image.error;
}

}  // namespace

int RunEditor(const CommandLine& command, Console console)
{
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    Vst::IEditController* controller = plugin.value->instance->controller();
    if (!controller)
        return Fail(console, "the plug-in has no edit controller, so no editor");
    IPtr<IPlugView> view = owned(controller->createView(Vst::ViewType::kEditor));
    if (!view)
        return Fail(console, "the plug-in has no editor view");
    if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue)
        return Fail(console, "the plug-in's view does not support Windows windows (HWND)");
    ViewRect size;
    if (view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
        size = ViewRect(0, 0, kDefaultWidth, kDefaultHeight);

    const Parsed<std::unique_ptr<EditorWindow>> window =
        EditorWindow::Create(plugin.value->instance->name(), size.getWidth(), size.getHeight());
    if (!window.ok())
        return Fail(console, window.error);
    EditorWindow& editorWindow = **window.value;
    IPtr<PlugFrame> frame = owned(new PlugFrame(editorWindow));
    {
        AttachedView attached(view, frame);
        const tresult result = attached.attach(editorWindow.handle());
        if (result != kResultOk)
            return Fail(console, "the view refused to attach to the window (" + ResultText(result) + ")");
        // Some views know their size only once they are attached.
        ViewRect attachedSize;
        if (view->getSize(&attachedSize) == kResultOk && attachedSize.getWidth() > 0 && attachedSize.getHeight() > 0 &&
            (attachedSize.getWidth() != size.getWidth() || attachedSize.getHeight() != size.getHeight())) {
            editorWindow.resizeClient(attachedSize.getWidth(), attachedSize.getHeight());
            size = attachedSize;
        }
        console.out << "editor: " << size.getWidth() << " x " << size.getHeight() << "\n" << std::flush;
        const bool open = editorWindow.pump(command.editorSeconds);
        if (open && command.screenshotPath) {
            if (const std::string error = SaveScreenshot(editorWindow, *command.screenshotPath); !error.empty())
                return Fail(console, error);
            console.out << "screenshot: " << *command.screenshotPath << "\n";
        }
        console.out << (open ? "editor closed after the time given\n" : "editor window closed\n");
    }
    return 0;
}

}  // namespace HostTool
