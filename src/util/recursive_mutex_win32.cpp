/*
 * Keeps a Windows critical section in the object's own bytes from constructor to destructor; each
 * lock needs its own unlock by the same thread.
 */
#include "util/recursive_mutex.h"

#include <windows.h>

namespace Util {
namespace {

// The header declares only raw bytes, so a larger section would overrun them.
static_assert(sizeof(CRITICAL_SECTION) <= 40 && alignof(CRITICAL_SECTION) <= 8, "the section fits its storage");

CRITICAL_SECTION* Section(unsigned char* storage) { return reinterpret_cast<CRITICAL_SECTION*>(storage); }

}  // namespace

RecursiveMutex::RecursiveMutex() { InitializeCriticalSection(Section(section_)); }

RecursiveMutex::~RecursiveMutex() { DeleteCriticalSection(Section(section_)); }

void RecursiveMutex::lock() { EnterCriticalSection(Section(section_)); }

void RecursiveMutex::unlock() { LeaveCriticalSection(Section(section_)); }

}  // namespace Util
