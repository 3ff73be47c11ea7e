/*
 * Looks channel counts up in a table indexed directly by format code.
 */
#include "hook/channel_count.h"

#include <iterator>

uint32_t ChannelCount(int32_t code)
{
    // Channel counts of codes 0..56, indexed by code.
    static constexpr uint8_t kCounts[] = {
        1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 9, 8, 8, 10, 11, 12, 13, 14, 15, 16,          // 0..20
        3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  // 21..42
        0, 3, 5, 6, 6, 6, 7, 8, 10, 9, 11, 12, 15, 16,                                // 43..56
    };
    // Catches an added or dropped entry, which would shift the counts of the codes after it.
    static_assert(std::size(kCounts) == 57);
    // The negative test must come before indexing; code 43 passes and yields 0 from the table.
    if (code < 0 || code >= static_cast<int32_t>(std::size(kCounts))) {
        return 0;
    }
    return kCounts[code];
}
