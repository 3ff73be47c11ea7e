#pragma once
// Counts the heap allocations the current thread makes while a counter is alive, or makes the
// large ones fail. Linking this replaces the program's global operator new; other threads and
// other modules are not affected.
#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t allocations() const;
    // The size of the largest of them, in bytes.
    size_t largestAllocation() const;
};

// While alive, the current thread's allocations of more than `largest` bytes fail with
// std::bad_alloc, as they do in a process that has run out of memory.
class AllocationLimit {
public:
    explicit AllocationLimit(size_t largest);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};
