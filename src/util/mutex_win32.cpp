/*
 * Treats the pointer member as the slim lock in place; unlock must come from the thread holding
 * it.
 */
#include "util/mutex.h"

#include <windows.h>

static_assert(sizeof(SRWLOCK) == sizeof(void*), "the slim lock is kept in one pointer");

namespace Util {

void Mutex::lock() { AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(&state_)); }

void Mutex::unlock() { ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(&state_)); }

}  // namespace Util
