#include "hook/instance_lock.h"

#include <cstdlib>
#include <limits>

#include "hook/thread_number.h"

void InstanceLock::lock()
{
    const int32_t self = CurrentThreadNumber();
    if (owner_.load() != self) {
        mutex_.lock();
        owner_.store(self);
    }
    // Overflowing the depth would break the release-all bookkeeping: fatal, like a failed lock.
    if (depth_ == std::numeric_limits<int32_t>::max()) {
        std::abort();
    }
    ++depth_;
}

void InstanceLock::unlock()
{
    if (--depth_ == 0) {
        owner_.store(kNoOwner);
        mutex_.unlock();
    }
}

int32_t InstanceLock::depthHeldByThisThread() const
{
    // An unheld lock (the audio thread's every core call) needs no identity of the caller.
    const int32_t owner = owner_.load();
    if (owner == kNoOwner)
        return 0;
    return owner == CurrentThreadNumber() ? depth_ : 0;
}

int32_t InstanceLock::releaseAllHeldByOwner()
{
    const int32_t depth = depthHeldByThisThread();
    for (int32_t level = 0; level < depth; ++level) {
        unlock();
    }
    return depth;
}

void InstanceLock::reacquire(int32_t depth)
{
    for (int32_t level = 0; level < depth; ++level) {
        lock();
    }
}
