#include <windows.h>

#include "entry/module_instance.h"
#include "util/utf.h"
#include "vst3/view/editor_window.h"
#include "vst3/view/vst3_editor.h"

namespace {

constexpr UINT kResizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Messages of window creation come before the view's address is stored; they are answered 1
// without default processing. The class is a Unicode one, so its messages carry UTF-16 texts
// and only the Unicode default procedure reads and writes them correctly.
LRESULT CALLBACK EditorWindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second)
{
    auto* view = reinterpret_cast<VST3Editor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (view == nullptr) {
        return 1;
    }
    // An exception must not leave into the system's message dispatch: the message then gets its
    // default processing.
    try {
        if (view->windowMessage(message, static_cast<int32_t>(first), static_cast<int32_t>(second))) {
            return 1;
        }
    } catch (...) {
    }
    return DefWindowProcW(window, message, first, second);
}

}  // namespace

const void* EditorWindowProcedureAddress() { return reinterpret_cast<const void*>(&EditorWindowProcedure); }

void RegisterEditorWindowClass(const std::string& className)
{
    const std::wstring name = Util::ToUtf16(className);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(ModuleInstance(), name.c_str(), &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = EditorWindowProcedure;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = name.c_str();
    RegisterClassExW(&windowClass);
}

void UnregisterEditorWindowClass(const std::string& className)
{
    UnregisterClassW(Util::ToUtf16(className).c_str(), ModuleInstance());
}

void EditorWindowDestroyer::operator()(void* window) const
{
    const auto handle = static_cast<HWND>(window);
    SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    DestroyWindow(handle);
}

EditorWindow CreateEditorWindow(const std::string& className, const std::string& title, int32_t width,
                                int32_t height, void* parent, VST3Editor* view)
{
    const std::wstring text = Util::ToUtf16(title);
    EditorWindow window(CreateWindowExW(0, Util::ToUtf16(className).c_str(), text.c_str(),
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                        static_cast<HWND>(parent), nullptr, ModuleInstance(), nullptr));
    if (window) {
        const auto handle = static_cast<HWND>(window.get());
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        // The creation messages had no default processing, which is what stores the title.
        SetWindowTextW(handle, text.c_str());
    }
    return window;
}

bool ResizeWindow(void* window, int32_t width, int32_t height)
{
    return SetWindowPos(static_cast<HWND>(window), nullptr, 0, 0, width, height, kResizeFlags) != FALSE;
}
