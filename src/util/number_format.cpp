/*
 * Turns numbers into text. For integers the digits are made from the magnitude alone, then Padded
 * adds zeros and the sign; 32-bit values use a division loop that takes any radix up to 36, while
 * 64-bit values and addresses go through snprintf. Doubles take a path of their own, which builds
 * a printf format and then swaps the separator.
 */
#include "util/number_format.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Util {

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

uint32_t ValidRadix(uint32_t radix) { return radix >= 2 && radix <= 36 ? radix : 10; }

// The width counts digits only, as the sign goes in last: -5 with width 4 gives "-0005".
std::string Padded(std::string digits, NumberFormat format, bool negative)
{
    if (format.zeroPad && digits.size() < format.minimumWidth)
        digits.insert(0, format.minimumWidth - digits.size(), '0');
    if (negative)
        digits.insert(0, 1, '-');
    return digits;
}

std::string Digits(uint32_t magnitude, uint32_t radix)
{
    std::string digits;
    // Runs at least once so that 0 gives "0"; 255 in radix 16 yields F, then another F in front.
    do {
        digits.insert(digits.begin(), kDigits[magnitude % radix]);
        magnitude /= radix;
    } while (magnitude != 0);
    return digits;
}

std::string Printed(const char* format, uint64_t value)
{
    // The longest text is the 20 decimal digits of 2^64 - 1, plus the NUL.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string FormatUnsigned32(uint32_t value, uint32_t radix, NumberFormat format)
{
    return Padded(Digits(value, ValidRadix(radix)), format, false);
}

std::string FormatSigned32(int32_t value, uint32_t radix, NumberFormat format)
{
    // Negating in unsigned arithmetic keeps the most negative value exact.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return Padded(Digits(magnitude, ValidRadix(radix)), format, value < 0);
}

std::string FormatUnsigned64(uint64_t value, uint32_t radix, NumberFormat format)
{
    return Padded(Printed(radix == 16 ? "%" PRIX64 : "%" PRIu64, value), format, false);
}

std::string ToString(const void* address, NumberFormat format)
{
    return Padded(Printed("%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address))), format, false);
}

std::string FormatDouble(double value, std::optional<uint32_t> precision, std::optional<char> conversion, char separator)
{
    constexpr uint32_t kMaxPrecision = 99;
    const char kind = conversion && std::string_view("efgEFG").find(*conversion) != std::string_view::npos ? *conversion : 'f';

    std::string format = "%";
    if (precision) {
        const uint32_t digits = *precision < kMaxPrecision ? *precision : kMaxPrecision;
        format += '.';
        format += std::to_string(digits);
        // Tiny negative values would otherwise print as "-0.00": at precision 2 the limit is
        // 0.005, so -0.004 becomes "0.00".
        if ((kind == 'f' || kind == 'F') && std::fabs(value) < 0.5 * std::pow(10.0, -static_cast<double>(digits)))
            value = 0.0;
    }
    format += kind;

    // Room for the longest f text: sign, 309 digits, separator and 99 decimals.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.' || c == ',')
            c = separator;
    return text;
}

}  // namespace Util
