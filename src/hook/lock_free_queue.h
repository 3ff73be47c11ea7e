#pragma once
// The lock-free queues of the processing path. Their memory comes from operator new like the
// rest of the module's, so one allocator (and every allocation count of it) sees all heap use.
#include <concurrentqueue/concurrentqueue.h>

#include <cstddef>
#include <new>

struct LockFreeQueueTraits : moodycamel::ConcurrentQueueDefaultTraits {
    static void* malloc(size_t size) { return ::operator new(size, std::nothrow); }
    static void free(void* memory) { ::operator delete(memory); }
};

template <typename T>
using LockFreeQueue = moodycamel::ConcurrentQueue<T, LockFreeQueueTraits>;
