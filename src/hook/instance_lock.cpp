#include "hook/instance_lock.h"

#include <cstdlib>
#include <limits>

void InstanceLock::lock()
{
    mutex_.lock();
    // Overflowing the depth would break the release-all bookkeeping: fatal, like a failed lock.
    if (depth_ == std::numeric_limits<int32_t>::max()) {
        std::abort();
    }
    owner_.exchange(std::this_thread::get_id());
    ++depth_;
}

void InstanceLock::unlock()
{
    if (--depth_ == 0) {
        owner_.exchange(std::thread::id());
    }
    mutex_.unlock();
}

int32_t InstanceLock::depthHeldByThisThread() const
{
    // An unheld lock (the audio thread's every core call) needs no identity of the caller: asking
    // for it costs a thread-local lookup in the runtime on every call.
    const std::thread::id owner = owner_.load();
    if (owner == std::thread::id())
        return 0;
    return owner == std::this_thread::get_id() ? depth_ : 0;
}

int32_t InstanceLock::releaseAllHeldByThisThread()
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
