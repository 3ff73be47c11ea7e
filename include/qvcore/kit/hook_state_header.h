#pragma once
// The 12 bytes the hook puts before the core's state payload when it saves a state. A state the
// hook hands over whole (CoreOpcode::LoadRawState) may start with them: one saved by an older
// layout version, under a foreign layout identifier, or with a size that does not match.
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr size_t kHookStateHeaderSize = 12;

struct HookStateHeader {
    uint32_t layoutId;       // the description's state layout identifier when saved
    uint32_t layoutVersion;  // the description's state layout version when saved
    uint32_t payloadSize;    // the bytes that follow
};

inline uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The header, when the bytes begin with one whose payload size matches what follows.
inline std::optional<HookStateHeader> ReadHookStateHeader(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < kHookStateHeaderSize)
        return std::nullopt;
    const HookStateHeader header{ReadLittleEndian32(bytes), ReadLittleEndian32(bytes + 4), ReadLittleEndian32(bytes + 8)};
    if (header.payloadSize != size - kHookStateHeaderSize)
        return std::nullopt;
    return header;
}
