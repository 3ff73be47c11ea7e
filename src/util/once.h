#pragma once
// Runs a function once per flag, whatever the number of threads asking: the others wait until
// it has run. A function that throws leaves the flag unset, and the next call tries again.
// Built on the module's own lock so that no thread record of the thread library is created.
#include <atomic>
#include <mutex>
#include <utility>

#include "util/mutex.h"

namespace Util {

class OnceFlag {
public:
    constexpr OnceFlag() = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

private:
    template <typename Function>
    friend void CallOnce(OnceFlag& flag, Function&& function);

    std::atomic<bool> done_{false};
    Mutex mutex_;
};

template <typename Function>
void CallOnce(OnceFlag& flag, Function&& function)
{
    if (flag.done_.load(std::memory_order_acquire))
        return;
    std::lock_guard<Mutex> hold(flag.mutex_);
    if (flag.done_.load(std::memory_order_relaxed))
        return;
    std::forward<Function>(function)();
    flag.done_.store(true, std::memory_order_release);
}

}  // namespace Util
