#pragma once
// A mutex the thread holding it may take again, over the system's critical section. Unlike the
// runtime's recursive mutex with this toolchain, it gives everything back when destroyed: an
// object made and released many times leaves nothing behind. Usable with std::lock_guard.
namespace Util {

class RecursiveMutex {
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock();
    void unlock();

private:
    alignas(8) unsigned char section_[40];  // the critical section
};

}  // namespace Util
