#include "import_class.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr std::string_view kAllocations[] = {
    "malloc", "calloc", "realloc", "free", "_aligned_malloc", "_aligned_free", "_aligned_realloc", "_expand",
    "_msize", "_recalloc", "HeapAlloc", "HeapReAlloc", "HeapFree", "LocalAlloc", "LocalReAlloc", "LocalFree",
    "GlobalAlloc", "GlobalReAlloc", "GlobalFree", "VirtualAlloc", "VirtualFree", "RtlAllocateHeap",
    "RtlReAllocateHeap", "RtlFreeHeap", "CoTaskMemAlloc", "CoTaskMemRealloc", "CoTaskMemFree"};

constexpr std::string_view kLockPrefixes[] = {
    "EnterCriticalSection", "TryEnterCriticalSection", "LeaveCriticalSection", "AcquireSRWLock", "TryAcquireSRWLock",
    "ReleaseSRWLock", "WaitForSingleObject", "WaitForMultipleObjects", "SleepConditionVariable", "ReleaseMutex",
    "ReleaseSemaphore", "WaitOnAddress", "RtlEnterCriticalSection", "RtlLeaveCriticalSection",
    "RtlAcquireSRWLock", "RtlReleaseSRWLock", "InitOnceExecuteOnce", "InitOnceBeginInitialize", "_lock", "_unlock"};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsCRuntime(std::string_view dll)
{
    const std::string name = Lower(dll);
    return name.rfind("msvcr", 0) == 0 || name.rfind("ucrtbase", 0) == 0 || name.rfind("api-ms-win-crt-", 0) == 0;
}

}  // namespace

ImportClass ClassifyImport(std::string_view dll, std::string_view function)
{
    for (std::string_view allocation : kAllocations)
        if (function == allocation)
            return ImportClass::Allocation;
    for (std::string_view prefix : kLockPrefixes)
        if (function.substr(0, prefix.size()) == prefix)
            return ImportClass::Lock;
    return IsCRuntime(dll) ? ImportClass::Runtime : ImportClass::SystemCall;
}

const char* ImportClassName(ImportClass kind)
{
    switch (kind) {
    case ImportClass::Allocation:
        return "allocation";
    case ImportClass::Lock:
        return "lock";
    case ImportClass::SystemCall:
        return "system call";
    case ImportClass::Runtime:
        return "runtime";
    }
    return "?";
}
