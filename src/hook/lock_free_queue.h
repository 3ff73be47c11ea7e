#pragma once
// The lock-free queues of the processing path. Their memory comes from operator new like the
// rest of the module's, so one allocator (and every allocation count of it) sees all heap use.
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

struct LockFreeQueueTraits : moodycamel::ConcurrentQueueDefaultTraits {
    static void* malloc(size_t size) { return ::operator new(size, std::nothrow); }
    static void free(void* memory) { ::operator delete(memory); }
};

// The audio thread polls these every block and almost always finds them empty: a count of the
// items beside the queue makes such a poll one load instead of a pass over the queue's producers.
// An item is counted once its enqueue is done, so a poll may leave one being enqueued meanwhile
// to the next poll, as the queue itself may; the count can dip below zero for a moment when an
// item is taken before it was counted, and settles once every enqueue has counted its item.
template <typename T>
class LockFreeQueue {
public:
    LockFreeQueue() = default;
    explicit LockFreeQueue(size_t capacity) : queue_(capacity) {}

    // False when the queue could not take the item.
    bool enqueue(const T& item)
    {
        if (!queue_.enqueue(item))
            return false;
        queued_.fetch_add(1, std::memory_order_release);
        return true;
    }

    bool seemsEmpty() const { return queued_.load(std::memory_order_acquire) <= 0; }

    // Up to max items into items; how many were taken.
    size_t try_dequeue_bulk(T* items, size_t max)
    {
        if (seemsEmpty())
            return 0;
        const size_t taken = queue_.try_dequeue_bulk(items, max);
        queued_.fetch_sub(static_cast<int64_t>(taken), std::memory_order_relaxed);
        return taken;
    }

private:
    moodycamel::ConcurrentQueue<T, LockFreeQueueTraits> queue_;
    std::atomic<int64_t> queued_{0};
};
