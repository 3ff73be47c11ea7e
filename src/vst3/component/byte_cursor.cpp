/*
 * A read that finds too few bytes answers nothing and leaves the position alone, so a caller can
 * stop at the first empty result without losing its place.
 */
#include "vst3/component/byte_cursor.h"

ByteCursor::ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

std::optional<uint32_t> ByteCursor::readBigEndian32()
{
    if (remaining() < 4)
        return std::nullopt;
    const uint8_t* b = data_ + position_;
    position_ += 4;
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

std::optional<int32_t> ByteCursor::readBigEndianInt32()
{
    const std::optional<uint32_t> value = readBigEndian32();
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

bool ByteCursor::skip(uint64_t count)
{
    // Comparing with what remains, instead of adding count to the position first, keeps a huge
    // count from wrapping past the check.
    if (remaining() < count)
        return false;
    position_ += count;
    return true;
}

uint32_t LittleEndian32At(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
