#pragma once
// A hook instance's lock: recursive, with its owner and depth kept beside the mutex so that a
// thread can let go of every level it holds around a core call and take them all back after.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class InstanceLock {
public:
    // One level; a thread may hold several. Usable with std::lock_guard.
    void lock();
    void unlock();

    // How many levels the calling thread holds (0 when another thread or none holds it).
    int32_t depthHeldByThisThread() const;

    // Lets go of every level the calling thread holds and returns how many that were.
    int32_t releaseAllHeldByThisThread();
    void reacquire(int32_t depth);

private:
    std::recursive_mutex mutex_;
    // Compared with the calling thread without holding the mutex, hence atomic.
    std::atomic<std::thread::id> owner_{};
    int32_t depth_ = 0;  // written only by the owner
};
