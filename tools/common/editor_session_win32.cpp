#include "editor_session.h"

#include <algorithm>
#include <cctype>

#include "bmp_image.h"
#include "file_bytes.h"
#include "plugin_instance.h"
#include "png_image.h"

namespace HostTool {

using namespace Steinberg;

namespace {

constexpr int kDefaultWidth = 400;  // for a view that gives no size
constexpr int kDefaultHeight = 300;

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

bool EndsWith(const std::string& text, const char* lowerSuffix)
{
    const std::string suffix(lowerSuffix);
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool HasSize(const ViewRect& size) { return size.getWidth() > 0 && size.getHeight() > 0; }

}  // namespace

Parsed<std::unique_ptr<EditorSession>> EditorSession::Open(Vst::IEditController* controller, const std::string& title)
{
    using Result = Parsed<std::unique_ptr<EditorSession>>;
    if (!controller)
        return Result::Failure("the plug-in has no edit controller, so no editor");
    std::unique_ptr<EditorSession> session(new EditorSession);
    session->view_ = owned(controller->createView(Vst::ViewType::kEditor));
    IPlugView* view = session->view_;
    if (!view)
        return Result::Failure("the plug-in has no editor view");
    if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue)
        return Result::Failure("the plug-in's view does not support Windows windows (HWND)");
    if (view->getSize(&session->size_) != kResultOk || !HasSize(session->size_))
        session->size_ = ViewRect(0, 0, kDefaultWidth, kDefaultHeight);

    Parsed<std::unique_ptr<EditorWindow>> window =
        EditorWindow::Create(title, session->size_.getWidth(), session->size_.getHeight());
    if (!window.ok())
        return Result::Failure(window.error);
    session->window_ = std::move(*window.value);
    session->frame_ = owned(new PlugFrame(*session->window_));
    view->setFrame(session->frame_);
    const tresult result = view->attached(session->window_->handle(), kPlatformTypeHWND);
    if (result != kResultOk)
        return Result::Failure("the view refused to attach to the window (" + ResultText(result) + ")");
    session->attached_ = true;
    // Some views know their size only once they are attached.
    ViewRect attachedSize;
    if (view->getSize(&attachedSize) == kResultOk && HasSize(attachedSize) &&
        (attachedSize.getWidth() != session->size_.getWidth() ||
         attachedSize.getHeight() != session->size_.getHeight())) {
        session->window_->resizeClient(attachedSize.getWidth(), attachedSize.getHeight());
        session->size_ = attachedSize;
    }
    return Result::Success(std::move(session));
}

EditorSession::~EditorSession()
{
    if (!view_)
        return;
    if (attached_)
        view_->removed();
    view_->setFrame(nullptr);
}

std::string EditorSession::saveScreenshot(const std::string& path) const
{
    const bool png = EndsWith(path, ".png");
    if (!png && !EndsWith(path, ".bmp"))
        return "screenshots are written as BMP or PNG: give a file name ending in .bmp or .png";
    int width = 0;
    int height = 0;
    const Parsed<std::vector<uint32_t>> pixels = window_->capture(width, height);
    if (!pixels.ok())
        return pixels.error;
    const Parsed<std::vector<uint8_t>> image =
        png ? EncodePng(width, height, *pixels.value) : EncodeBmp(width, height, *pixels.value);
    return image.ok() ? WriteFileBytes(path, *image.value) : image.error;
}

}  // namespace HostTool
