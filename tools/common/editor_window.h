#pragma once
// A top-level window to hold a plug-in's view, with its message pump and a capture of its
// client area. The handle is a Win32 HWND.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parsed.h"

namespace HostTool {

class EditorWindow {
public:
    static Parsed<std::unique_ptr<EditorWindow>> Create(const std::string& title, int width, int height);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    void* handle() const { return window_; }
    // Gives the window a client area of the size.
    bool resizeClient(int width, int height);
    // Dispatches messages until the time has passed (none: until the user closes the window);
    // 0 handles what is pending. False when the window was closed.
    bool pump(std::optional<double> seconds);
    // Dispatches messages until none is pending and nothing is left to paint (the view has drawn),
    // or at most the time given, for a view that never stops drawing. False when the window was closed.
    bool pumpUntilDrawn(double mostSeconds);
    // The client area as on screen: width, height and 0x00RRGGBB pixels from the top row.
    Parsed<std::vector<uint32_t>> capture(int& width, int& height) const;

private:
    EditorWindow() = default;

    void* window_ = nullptr;
    bool closeRequested_ = false;  // set by the window procedure, through the window's user data
};

}  // namespace HostTool
