#include <windows.h>

#include "editor_window.h"
#include "util/utf.h"

namespace HostTool {
namespace {

constexpr wchar_t kWindowClass[] = L"QvHostEditorWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);

struct DeviceContext {
    HWND window;
    HDC dc;
    ~DeviceContext() { ReleaseDC(window, dc); }
};

struct MemoryContext {
    HDC dc;
    ~MemoryContext() { DeleteDC(dc); }
};

struct Bitmap {
    HBITMAP bitmap;
    ~Bitmap() { DeleteObject(bitmap); }
};

RECT OuterRect(int width, int height)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
    return rect;
}

LRESULT CALLBACK EditorWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        // The view is taken off before the window goes: the owner destroys it afterwards.
        if (auto* closeRequested = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            *closeRequested = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

Parsed<std::unique_ptr<EditorWindow>> EditorWindow::Create(const std::string& title, int width, int height)
{
    using Result = Parsed<std::unique_ptr<EditorWindow>>;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = EditorWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return Result::Failure("cannot register the editor window class (error " + std::to_string(GetLastError()) +
                               ")");
    const RECT outer = OuterRect(width, height);
    HWND window = CreateWindowExW(0, kWindowClass, Util::ToUtf16(title).c_str(), kStyle | WS_CLIPCHILDREN, 0, 0,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return Result::Failure("cannot create the editor window (error " + std::to_string(GetLastError()) +
                               "; is there a display?)");
    std::unique_ptr<EditorWindow> editor(new EditorWindow);
    editor->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&editor->closeRequested_));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return Result::Success(std::move(editor));
}

EditorWindow::~EditorWindow()
{
    SetWindowLongPtrW(static_cast<HWND>(window_), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(window_));
}

bool EditorWindow::resizeClient(int width, int height)
{
    const RECT outer = OuterRect(width, height);
    return SetWindowPos(static_cast<HWND>(window_), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool EditorWindow::pump(std::optional<double> seconds)
{
    const ULONGLONG deadline = seconds ? GetTickCount64() + static_cast<ULONGLONG>(*seconds * 1000) : 0;
    // One message at a time with the clock checked between them: a view that keeps its window
    // invalid sends paint messages without end.
    while (!closeRequested_) {
        MSG message;
        const bool got = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
        if (got) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (seconds && now >= deadline)
            break;
        if (!got)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, seconds ? static_cast<DWORD>(deadline - now) : INFINITE,
                                      QS_ALLINPUT);
    }
    return !closeRequested_;
}

bool EditorWindow::pumpUntilDrawn(double mostSeconds)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(mostSeconds * 1000);
    // Windows hands out a paint message while any window of the thread is invalid: an empty queue
    // means every one of them has drawn.
    MSG message;
    while (!closeRequested_ && GetTickCount64() < deadline && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return !closeRequested_;
}

Parsed<std::vector<uint32_t>> EditorWindow::capture(int& width, int& height) const
{
    using Result = Parsed<std::vector<uint32_t>>;
    const auto hwnd = static_cast<HWND>(window_);
    RECT client{};
    GetClientRect(hwnd, &client);
    width = client.right;
    height = client.bottom;
    if (width <= 0 || height <= 0)
        return Result::Failure("the editor window has no client area");
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The screen holds what the view's own child windows drew, which a window's DC does not.
    DeviceContext screen{nullptr, GetDC(nullptr)};
    MemoryContext memory{CreateCompatibleDC(screen.dc)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap{CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (!screen.dc || !memory.dc || !bitmap.bitmap || !bits)
        return Result::Failure("cannot make a bitmap for the screenshot");
    const HGDIOBJ previous = SelectObject(memory.dc, bitmap.bitmap);
    const BOOL copied = BitBlt(memory.dc, 0, 0, width, height, screen.dc, origin.x, origin.y, SRCCOPY);
    SelectObject(memory.dc, previous);
    if (!copied)
        return Result::Failure("cannot copy the editor window's pixels");
    const auto* pixels = static_cast<const uint32_t*>(bits);
    return Result::Success(std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height));
}

}  // namespace HostTool
