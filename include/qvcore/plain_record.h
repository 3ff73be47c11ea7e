#pragma once
// What every record crossing the core boundary must be: a plain block of bytes that both sides
// may copy with memcpy, laid out for 64-bit little-endian code with 8-byte pointers.
#include <type_traits>

#include "qvcore/global_names_switch.h"

namespace qvcore {

static_assert(sizeof(void*) == 8, "the core records are laid out for 8-byte pointers");

template <typename Record>
inline constexpr bool kIsPlainRecord =
    std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>;

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::kIsPlainRecord;
#endif
