#pragma once
// What the stress programs share: how long a run lasts and a watchdog against deadlocks. The
// test command runs each stress for QV_STRESS_SECONDS (default 1 s); scripts/soak.sh sets it
// to minutes.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

inline std::chrono::milliseconds StressDuration()
{
    const char* text = std::getenv("QV_STRESS_SECONDS");
    const double seconds = text ? std::atof(text) : 0.0;
    return std::chrono::milliseconds(static_cast<long long>((seconds > 0 ? seconds : 1.0) * 1000));
}

// Ends the whole program with a failure when it is not dismissed within its limit: a deadlocked
// run never comes back to report anything itself. The limit is far above any healthy run.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::milliseconds limit)
        : thread_([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!wake_.wait_for(lock, limit, [this] { return dismissed_; })) {
                  std::fprintf(stderr, "watchdog: %s still running after %lld s: deadlocked\n", what,
                               static_cast<long long>(limit.count() / 1000));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dismissed_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dismissed_ = false;
    std::thread thread_;
};

// The watchdog's limit for a stress of the given duration.
inline std::chrono::milliseconds DeadlockLimit(std::chrono::milliseconds duration)
{
    return duration * 2 + std::chrono::seconds(60);
}
