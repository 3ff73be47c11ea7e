#pragma once
// A visible top-level window of the test program for views to attach to, destroyed with its
// owner.
#include <windows.h>

class HostWindow {
public:
    HostWindow()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QvTestHostWindow";
        RegisterClassExW(&windowClass);  // once per process; later attempts fail harmlessly
        window_ = CreateWindowExW(0, L"QvTestHostWindow", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 900,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow() { DestroyWindow(window_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND handle() const { return window_; }
    // The view's child window: the host window's only child.
    HWND child() const { return GetWindow(window_, GW_CHILD); }

private:
    HWND window_;
};
