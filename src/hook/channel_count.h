#pragma once
// Channel format codes: the int32 naming a channel layout, shared by the hook and the core.
#include <cstdint>

namespace ChannelFormat {
inline constexpr int32_t Mono = 0;
inline constexpr int32_t Stereo = 1;
inline constexpr int32_t FirstSurround = 3;
inline constexpr int32_t Unset = 43;  // the process-wide last format before any instance chose one
}  // namespace ChannelFormat

// Channels a main bus carries at the given code; 0 for codes that name no layout.
uint32_t ChannelCount(int32_t code);
