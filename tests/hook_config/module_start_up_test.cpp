/*
 * Loads QvHook.vst3 and compares the process before and after: the threads must be the same, no
 * window may be added, and new modules other than the plug-in itself must lie in the system
 * directory. Threads, windows and module paths are gathered as sets, and Added gives what is new.
 * The first three sets must be taken before the load, and the module stays loaded while the second
 * three are taken.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "loaded_library.h"

namespace {

struct SnapshotCloser {
    void operator()(HANDLE snapshot) const { CloseHandle(snapshot); }
};
using Snapshot = std::unique_ptr<std::remove_pointer_t<HANDLE>, SnapshotCloser>;

Snapshot TakeSnapshot(DWORD what)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(what, GetCurrentProcessId());
    // Failure is reported as INVALID_HANDLE_VALUE, not null; turning it into null makes the
    // pointer test false and keeps CloseHandle from being called.
    return Snapshot(snapshot == INVALID_HANDLE_VALUE ? nullptr : snapshot);
}

std::set<DWORD> ThreadsOfThisProcess()
{
    std::set<DWORD> threads;
    Snapshot snapshot = TakeSnapshot(TH32CS_SNAPTHREAD);
    EXPECT_TRUE(snapshot);
    // The size must be filled in before the first call, or Thread32First fails.
    THREADENTRY32 entry{sizeof entry};
    // A thread snapshot covers the whole system whatever process id was given, hence the owner
    // check.
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    return threads;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

std::set<std::wstring> LoadedModulePaths()
{
    std::set<std::wstring> paths;
    Snapshot snapshot = TakeSnapshot(TH32CS_SNAPMODULE);
    EXPECT_TRUE(snapshot);
    MODULEENTRY32W entry{sizeof entry};
    for (BOOL more = Module32FirstW(snapshot.get(), &entry); more; more = Module32NextW(snapshot.get(), &entry))
        paths.insert(Lower(entry.szExePath));
    return paths;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
}

// Top-level and message-only windows of every thread of this process.
std::set<HWND> WindowsOfThisProcess()
{
    std::set<HWND> windows;
    for (DWORD thread : ThreadsOfThisProcess())
        EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    // Passing the previous window back continues the search after it. Message-only windows of
    // other processes turn up too, so the owner is checked.
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            windows.insert(window);
    }
    return windows;
}

std::wstring SystemDirectory()
{
    wchar_t buffer[MAX_PATH] = {};
    GetSystemDirectoryW(buffer, MAX_PATH);
    // The trailing backslash keeps a directory whose name merely starts the same from matching,
    // and lower case agrees with LoadedModulePaths.
    return Lower(buffer) + L"\\";
}

template <typename T>
std::set<T> Added(const std::set<T>& before, const std::set<T>& after)
{
    std::set<T> added;
    // set_difference needs both ranges in the same sorted order, which std::set provides.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

// The module must do nothing on load beyond its own bookkeeping: no core, no window, no thread.
TEST(ModuleStartUp, LoadingStartsNoThreadCreatesNoWindowAndLoadsNoCore)
{
    const std::set<DWORD> threadsBefore = ThreadsOfThisProcess();
    const std::set<HWND> windowsBefore = WindowsOfThisProcess();
    const std::set<std::wstring> modulesBefore = LoadedModulePaths();

    const LoadedLibrary module = LoadLibraryNamed(L"QvHook.vst3");
    ASSERT_TRUE(module) << GetLastError();

    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    EXPECT_TRUE(Added(windowsBefore, WindowsOfThisProcess()).empty());
    const std::wstring systemDirectory = SystemDirectory();
    bool sawModule = false;
    for (const std::wstring& path : Added(modulesBefore, LoadedModulePaths())) {
        // The suffix with its backslash is 12 characters long; checking the size first keeps the
        // subtraction from wrapping around on a shorter path.
        if (path.size() >= 12 && path.compare(path.size() - 12, 12, L"\\qvhook.vst3") == 0) {
            sawModule = true;
            continue;
        }
        // Anything from outside the system directory would be a core (or worse).
        EXPECT_EQ(path.rfind(systemDirectory, 0), 0u) << std::string(path.begin(), path.end());
    }
    EXPECT_TRUE(sawModule);
}

}  // namespace
