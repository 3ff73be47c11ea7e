#pragma once
// A plug-in's editor view open in a window of its own, attached as a host attaches it, and taken
// off the window again when the session ends.
#include <memory>
#include <string>

#include "editor_window.h"
#include "parsed.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace HostTool {

class EditorSession {
public:
    static Parsed<std::unique_ptr<EditorSession>> Open(Steinberg::Vst::IEditController* controller,
                                                       const std::string& title);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    EditorWindow& window() const { return *window_; }
    int width() const { return size_.getWidth(); }
    int height() const { return size_.getHeight(); }
    // The window's client area as a .png or .bmp file; an error text, or "" when written.
    std::string saveScreenshot(const std::string& path) const;

private:
    EditorSession() = default;

    // Released in reverse order: the view goes off the window before the window is destroyed.
    Steinberg::IPtr<Steinberg::IPlugView> view_;
    std::unique_ptr<EditorWindow> window_;
    Steinberg::IPtr<Steinberg::IPlugFrame> frame_;
    bool attached_ = false;
    Steinberg::ViewRect size_;
};

}  // namespace HostTool
