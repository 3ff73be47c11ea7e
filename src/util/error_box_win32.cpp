#include "util/error_box.h"

#include "util/utf.h"

#include <windows.h>

#include <vector>

namespace Util {

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

}  // namespace

void ShowErrorBox(std::string_view caption, std::string_view text)
{
    // The box has no owner, so the thread's own windows are disabled by hand to keep it modal.
    std::vector<HWND> threadWindows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&threadWindows));
    std::vector<HWND> disabled;
    for (HWND window : threadWindows) {
        if (IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled.push_back(window);
        }
    }

    MessageBoxW(nullptr, ToUtf16(text).c_str(), ToUtf16(caption).c_str(), MB_OK | MB_ICONERROR);

    for (HWND window : disabled)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
}

}  // namespace Util
