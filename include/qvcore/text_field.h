#pragma once
// Texts travel across the core boundary in fixed char fields, always NUL-terminated.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "qvcore/global_names_switch.h"

namespace qvcore {

// Sizes of the text fields of the describe and open requests, terminating NUL included.
inline constexpr size_t kCoreConfigFieldSize = 1024;
inline constexpr size_t kShortNameFieldSize = 1024;
inline constexpr size_t kCorePathFieldSize = 2048;

// Copies text with its terminator, cut to fit the field. Callers keep texts within the limits of
// their fields; the cut only keeps a field terminated whatever happens.
template <size_t N>
void CopyTextField(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    const size_t length = text.size() < N ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::kCoreConfigFieldSize;
using qvcore::kShortNameFieldSize;
using qvcore::kCorePathFieldSize;
using qvcore::CopyTextField;
#endif
