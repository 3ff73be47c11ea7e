#pragma once
// Little- and big-endian integers read from and written to byte vectors.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace HostTool {

inline uint32_t ReadLe(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

inline uint32_t ReadBe(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

inline void AppendLe(std::vector<uint8_t>& out, uint32_t value, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace HostTool
