#include "process_figures_win32.h"

#include <windows.h>
#include <psapi.h>

namespace {

// The handles that are open, found by asking about every handle value up to a bound far above
// what this program uses. Wine answers GetProcessHandleCount with 0, so there it is the count.
unsigned long CountOpenHandles()
{
    constexpr uintptr_t kHighestValue = 1 << 16;
    unsigned long open = 0;
    for (uintptr_t value = 4; value <= kHighestValue; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++open;
    }
    return open;
}

}  // namespace

ProcessFigures CurrentProcessFigures()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    DWORD handles = 0;
    const bool known = GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) &&
                       GetProcessHandleCount(GetCurrentProcess(), &handles);
    // The committed private memory is PagefileUsage in this record.
    return {known, memory.PagefileUsage, handles != 0 ? handles : CountOpenHandles()};
}
