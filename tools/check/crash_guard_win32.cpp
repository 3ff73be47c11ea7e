/*
 * Runs a body on a thread of its own and reports whether it got to its end without a memory fault.
 * A vectored exception handler ends the faulting thread with a marker exit code, which the waiting
 * caller reads back.
 */
#include "crash_guard.h"

#include <windows.h>

#include <mutex>

namespace HostTool {
namespace {

constexpr DWORD kCrashed = 0xC0DEFA17;
thread_local bool guardedThread = false;

LONG CALLBACK EndGuardedThreadOnFault(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    const bool memoryFault = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_IN_PAGE_ERROR ||
                             code == EXCEPTION_STACK_OVERFLOW || code == EXCEPTION_ILLEGAL_INSTRUCTION;
    // The handler sees faults of the whole process, so the thread-local flag limits it to the
    // thread that runs the body.
    if (guardedThread && memoryFault)
        ExitThread(kCrashed);
    return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI RunBody(void* body)
{
    guardedThread = true;
    (*static_cast<const std::function<void()>*>(body))();
    return 0;
}

}  // namespace

bool RunsWithoutCrashing(const std::function<void()>& body)
{
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> guard(oneAtATime);
    void* handler = AddVectoredExceptionHandler(1, EndGuardedThreadOnFault);
    HANDLE thread = CreateThread(nullptr, 0, RunBody, const_cast<std::function<void()>*>(&body), 0, nullptr);
    // Stands if no exit code can be read, so that counts as a crash.
    DWORD exitCode = kCrashed;
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        GetExitCodeThread(thread, &exitCode);
        CloseHandle(thread);
    }
    if (handler)
        RemoveVectoredExceptionHandler(handler);
    return thread && exitCode != kCrashed;
}

}  // namespace HostTool
