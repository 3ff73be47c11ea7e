#pragma once
// Numbers for texts: integers in any radix 2..36 (upper-case digits), addresses in hexadecimal,
// fractional values with the user's decimal separator.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Util {

// With zeroPad, "0"s go in front of the digits (after any minus sign) up to minimumWidth.
struct NumberFormat {
    uint32_t minimumWidth = 0;
    bool zeroPad = false;
};

// The integer forms. A radix outside 2..36 is taken as 10.
std::string FormatUnsigned32(uint32_t value, uint32_t radix, NumberFormat format);
std::string FormatSigned32(int32_t value, uint32_t radix, NumberFormat format);
// Radix 16 gives hexadecimal, every other radix decimal.
std::string FormatUnsigned64(uint64_t value, uint32_t radix, NumberFormat format);

// Any integer type (uint32_t, int32_t, uint64_t, DWORD, uint16_t...) takes the form of its sign
// and width. Only integers match: ToString(0.5, 2u) is the fractional form, never an integer one.
template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string ToString(T value, uint32_t radix = 10, NumberFormat format = {})
{
    if constexpr (std::is_signed_v<T>) {
        static_assert(sizeof(T) <= sizeof(int32_t), "no signed 64-bit form");
        return FormatSigned32(static_cast<int32_t>(value), radix, format);
    } else if constexpr (sizeof(T) <= sizeof(uint32_t)) {
        return FormatUnsigned32(static_cast<uint32_t>(value), radix, format);
    } else {
        return FormatUnsigned64(static_cast<uint64_t>(value), radix, format);
    }
}

// Upper-case hexadecimal of the full address, no prefix.
std::string ToString(const void* address, NumberFormat format = {});

// printf-style "%[.precision]<conversion>": conversion one of e f g E F G (else f), precision
// capped at 99; with a precision and f/F, magnitudes below half a unit of the last digit print as
// zero without a sign. Every "." and "," becomes `separator`.
std::string FormatDouble(double value, std::optional<uint32_t> precision, std::optional<char> conversion, char separator);

// The user's decimal separator, read once at start-up; "." if the locale cannot be queried.
extern char DecimalSeparator;

// FormatDouble with DecimalSeparator.
std::string ToString(double value, std::optional<uint32_t> precision = std::nullopt,
                     std::optional<char> conversion = std::nullopt);

}  // namespace Util
