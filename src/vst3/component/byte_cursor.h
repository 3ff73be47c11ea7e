#pragma once
// Reads the fields of a block of outside bytes in order. Every read checks that its bytes exist
// first, and positions and counts are kept in 64 bits, so no field value can wrap them or reach
// past the block. Free of Win32.
#include <cstddef>
#include <cstdint>
#include <optional>

class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size);

    std::optional<uint32_t> readBigEndian32();
    std::optional<int32_t> readBigEndianInt32();
    // Moves past `count` bytes; false (and no move) if fewer remain.
    bool skip(uint64_t count);

    uint64_t position() const { return position_; }
    uint64_t remaining() const { return size_ - position_; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t position_ = 0;
};

uint32_t LittleEndian32At(const uint8_t* bytes);
