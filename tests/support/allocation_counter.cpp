/*
 * Sends the program's operator new through Allocate, which consults thread-local state that
 * AllocationCounter and AllocationLimit switch on when built and off when destroyed. The state
 * belongs to the thread, not to the object, so a new counter starts the thread's counts again from
 * zero.
 */
#include "support/allocation_counter.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local size_t counted = 0;
thread_local size_t largest = 0;
thread_local size_t limit = SIZE_MAX;

void* Allocate(size_t size)
{
    if (counting) {
        ++counted;
        largest = size > largest ? size : largest;
    }
    // A request of exactly the limit still succeeds, and with SIZE_MAX none can exceed it. A
    // refused request has already been counted above.
    if (size > limit)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

AllocationCounter::AllocationCounter()
{
    counted = 0;
    largest = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

size_t AllocationCounter::allocations() const { return counted; }

size_t AllocationCounter::largestAllocation() const { return largest; }

AllocationLimit::AllocationLimit(size_t largest) { limit = largest; }

AllocationLimit::~AllocationLimit() { limit = SIZE_MAX; }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
