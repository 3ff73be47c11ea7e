#pragma once
// A hook instance's lock: recursive, with its owner and depth kept beside the mutex so that a
// thread can let go of every level it holds around a core call and take them all back after.
// Threads are told apart by their system number, and the mutex is the module's own slim lock:
// neither makes the thread library create a record of the calling thread (which would stay
// behind when the module unloads), and the lock has nothing to free when the instance goes.
#include <atomic>
#include <cstdint>

#include "util/mutex.h"

class InstanceLock {
public:
    // One level; a thread may hold several. Usable with std::lock_guard.
    void lock();
    void unlock();

    // How many levels the calling thread holds (0 when another thread or none holds it).
    int32_t depthHeldByThisThread() const;

    // Lets go of every level the calling thread holds and returns how many that were. Inline
    // for the lock nobody holds, as the audio thread finds it before every core call.
    int32_t releaseAllHeldByThisThread() { return owner_.load() == kNoOwner ? 0 : releaseAllHeldByOwner(); }
    void reacquire(int32_t depth);

private:
    int32_t releaseAllHeldByOwner();

    static constexpr int32_t kNoOwner = 0;  // no system thread has number 0

    Util::Mutex mutex_;
    // Compared with the calling thread without holding the mutex, hence atomic.
    std::atomic<int32_t> owner_{kNoOwner};
    int32_t depth_ = 0;  // written only by the owner
};
