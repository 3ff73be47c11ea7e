#pragma once
// Counts the heap allocations the current thread makes while a counter is alive. Linking this
// replaces the program's global operator new; other threads and other modules are not counted.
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
