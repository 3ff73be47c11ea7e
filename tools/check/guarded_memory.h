#pragma once
// Memory handed to a core that ends right at a no-access page: reading or writing one byte past
// it faults at once, in the check that handed it out. It can also be made unreadable as a whole,
// for what a core must not keep from one call to the next.
#include <cstddef>
#include <cstdint>

namespace HostTool {

class GuardedMemory {
public:
    explicit GuardedMemory(size_t bytes);
    ~GuardedMemory();
    GuardedMemory(GuardedMemory&& other) noexcept;
    GuardedMemory& operator=(GuardedMemory&&) = delete;
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    // The first of the bytes; with none, the no-access page itself.
    uint8_t* data() const { return data_; }
    size_t size() const { return bytes_; }
    // Every page of the bytes no-access from now on.
    void makeUnreadable();

private:
    uint8_t* base_ = nullptr;
    size_t readableSize_ = 0;  // whole pages before the no-access one
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace HostTool
