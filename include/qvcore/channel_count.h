#pragma once
// Channel format codes: the int32 naming a channel layout, shared by the hook and the core.
#include <cstdint>
#include <iterator>

#include "qvcore/global_names_switch.h"

namespace qvcore {

namespace ChannelFormat {
inline constexpr int32_t Mono = 0;
inline constexpr int32_t Stereo = 1;
inline constexpr int32_t FirstSurround = 3;
inline constexpr int32_t Unset = 43;  // the process-wide last format before any instance chose one
}  // namespace ChannelFormat

// Channel counts of codes 0..56, indexed by code. At namespace scope: a table local to the
// function below would be built on the stack at every call that is not folded at compile time,
// and the audio thread asks for the count every block.
inline constexpr uint8_t kChannelCounts[] = {
    1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 9, 8, 8, 10, 11, 12, 13, 14, 15, 16,          // 0..20
    3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  // 21..42
    0, 3, 5, 6, 6, 6, 7, 8, 10, 9, 11, 12, 15, 16,                                // 43..56
};
static_assert(std::size(kChannelCounts) == 57);

// Channels a main bus carries at the given code; 0 for codes that name no layout.
constexpr uint32_t ChannelCount(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(std::size(kChannelCounts))) {
        return 0;
    }
    return kChannelCounts[code];
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::kChannelCounts;
using qvcore::ChannelCount;
namespace ChannelFormat = qvcore::ChannelFormat;
#endif
