#pragma once
// Recognisable record contents: every byte differs from its neighbours and from other seeds.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> BytePattern(size_t size, int seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 31 + seed * 7 + 1);
    }
    return bytes;
}
