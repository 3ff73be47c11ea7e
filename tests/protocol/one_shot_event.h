#pragma once
// A flag one thread raises and another waits for: the handshake between test threads.
#include <condition_variable>
#include <mutex>

class OneShotEvent {
public:
    void raise()
    {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            raised_ = true;
        }
        changed_.notify_all();
    }

    void wait()
    {
        std::unique_lock<std::mutex> guard(mutex_);
        changed_.wait(guard, [this] { return raised_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};
