// The guards the compiler places around function-local statics, over a system slim lock and
// condition variable. The C++ runtime's own version creates a mutex and a condition of the thread
// library and a record of the calling thread, which nothing frees when the module unloads: every
// load of the module would leave them behind. A slim lock and a condition variable are plain
// zeroed memory, so these need neither setup nor cleanup.
//
// The guard is 64 bits: its first byte (read by the compiler's inline check) is set once the
// object is initialized; byte 1 marks an initialization in progress; bytes 4-7 hold the thread
// that runs it.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

SRWLOCK guardLock = SRWLOCK_INIT;
CONDITION_VARIABLE guardChanged = CONDITION_VARIABLE_INIT;

struct GuardBytes {
    uint8_t initialized;
    uint8_t inProgress;
    uint8_t unused[2];
    uint32_t initializingThread;
};
static_assert(sizeof(GuardBytes) == sizeof(int64_t), "the compiler's guard is 64 bits");

GuardBytes& Bytes(int64_t* guard) { return *reinterpret_cast<GuardBytes*>(guard); }

bool Initialized(int64_t* guard) { return __atomic_load_n(&Bytes(guard).initialized, __ATOMIC_ACQUIRE) != 0; }

void FinishAttempt(int64_t* guard, bool succeeded)
{
    AcquireSRWLockExclusive(&guardLock);
    Bytes(guard).inProgress = 0;
    Bytes(guard).initializingThread = 0;
    if (succeeded)
        __atomic_store_n(&Bytes(guard).initialized, 1, __ATOMIC_RELEASE);
    ReleaseSRWLockExclusive(&guardLock);
    WakeAllConditionVariable(&guardChanged);
}

}  // namespace

// 1: the caller initializes the object and then calls release (or abort if it throws);
// 0: the object is ready.
extern "C" int __cxa_guard_acquire(int64_t* guard)
{
    if (Initialized(guard))
        return 0;
    const uint32_t self = GetCurrentThreadId();
    AcquireSRWLockExclusive(&guardLock);
    for (;;) {
        if (Initialized(guard)) {
            ReleaseSRWLockExclusive(&guardLock);
            return 0;
        }
        GuardBytes& bytes = Bytes(guard);
        if (!bytes.inProgress) {
            bytes.inProgress = 1;
            bytes.initializingThread = self;
            ReleaseSRWLockExclusive(&guardLock);
            return 1;
        }
        // The object's initializer reached its own definition again: waiting would never end.
        if (bytes.initializingThread == self)
            std::abort();
        SleepConditionVariableSRW(&guardChanged, &guardLock, INFINITE, 0);
    }
}

extern "C" void __cxa_guard_release(int64_t* guard) { FinishAttempt(guard, true); }

extern "C" void __cxa_guard_abort(int64_t* guard) { FinishAttempt(guard, false); }
