#pragma once
// A plain (not recursive) mutex over the system's slim lock. It has nothing to create and
// nothing to destroy: a static one is ready before any code runs, needs no cleanup when the
// module unloads, and none of it stays behind in the thread library. Usable with std::lock_guard.
namespace Util {

class Mutex {
public:
    constexpr Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

private:
    void* state_ = nullptr;  // the slim lock itself: one pointer, all zero when free
};

}  // namespace Util
