/*
 * Makes and destroys a plain child window that takes the size of its parent's client area once, at
 * creation. Its class is registered under the module holding this code, again before each window.
 */
#include <windows.h>

#include "test_core_editor.h"

namespace {

constexpr wchar_t kClassName[] = L"QvTestCoreEditor";

HINSTANCE CoreModule()
{
    HMODULE module = nullptr;
    // An address inside this code finds the DLL's own module rather than the program's. The
    // reference count stays as it was, so the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CoreModule), &module);
    return module;
}

void RegisterEditorClass()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = CoreModule();
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly once registered
}

}  // namespace

void* CreateCoreEditorWindow(void* parent)
{
    RegisterEditorClass();
    RECT area{};
    GetClientRect(static_cast<HWND>(parent), &area);
    // No parent notifications: the view's window sees only what the host and the view do.
    return CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClassName, L"Test core editor", WS_CHILD | WS_VISIBLE, 0, 0,
                           area.right - area.left, area.bottom - area.top, static_cast<HWND>(parent), nullptr,
                           CoreModule(), nullptr);
}

void DestroyCoreEditorWindow(void* window)
{
    // Windows lets only the thread that created a window destroy it.
    DestroyWindow(static_cast<HWND>(window));
}
