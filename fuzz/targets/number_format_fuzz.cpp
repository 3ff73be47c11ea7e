// Number formatting: fractional values with any separator, integers in any radix, read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "util/number_format.h"

namespace {

// A radix outside 2 to 36 formats as decimal, so 0, 1 and 37 all read back in base 10. Passing 0
// on to strtoull would make it guess the base from the prefix.
uint32_t EffectiveRadix(uint32_t radix) { return radix >= 2 && radix <= 36 ? radix : 10; }

bool DigitsAreUpperCase(const std::string& text)
{
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return false;
    return true;
}

// Width and padding as promised; returns the text without the padding zeros' effect on reading.
void CheckPadding(const std::string& text, Util::NumberFormat format)
{
    // Without zero padding, nothing is required of the width here.
    if (format.zeroPad)
        FUZZ_CHECK(text.size() >= format.minimumWidth);
    FUZZ_CHECK(DigitsAreUpperCase(text));
    FUZZ_CHECK(!text.empty());
}

void CheckIntegers(FuzzedDataProvider& input)
{
    // Half the runs stay within 0 to 40, which crosses both ends of the valid range; the full
    // range would almost never hit a valid radix.
    const uint32_t radix = input.ConsumeBool() ? input.ConsumeIntegralInRange<uint32_t>(0, 40) : input.ConsumeIntegral<uint32_t>();
    // Widths come from the module's own constants; bounded here so that a run never pads gigabytes.
    const Util::NumberFormat format{input.ConsumeIntegralInRange<uint32_t>(0, 80), input.ConsumeBool()};
    const uint64_t value = input.ConsumeIntegral<uint64_t>();

    const std::string unsigned32 = Util::FormatUnsigned32(static_cast<uint32_t>(value), radix, format);
    CheckPadding(unsigned32, format);
    FUZZ_CHECK(std::strtoull(unsigned32.c_str(), nullptr, static_cast<int>(EffectiveRadix(radix))) ==
               static_cast<uint32_t>(value));

    // Keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF becomes -1.
    const auto signedValue = static_cast<int32_t>(static_cast<uint32_t>(value));
    const std::string signed32 = Util::FormatSigned32(signedValue, radix, format);
    CheckPadding(signed32, format);
    // The minus sign has to come before any padding zeros, or strtoll could not read the number
    // back.
    FUZZ_CHECK((signed32[0] == '-') == (signedValue < 0));
    FUZZ_CHECK(std::strtoll(signed32.c_str(), nullptr, static_cast<int>(EffectiveRadix(radix))) == signedValue);

    const std::string unsigned64 = Util::FormatUnsigned64(value, radix, format);
    CheckPadding(unsigned64, format);
    // The 64-bit formatter knows only radix 16 and decimal: radix 2 still prints decimal digits,
    // unlike in the 32-bit ones.
    FUZZ_CHECK(std::strtoull(unsigned64.c_str(), nullptr, radix == 16 ? 16 : 10) == value);
}

void CheckDouble(FuzzedDataProvider& input)
{
    const double value = input.ConsumeFloatingPoint<double>();
    const std::optional<uint32_t> precision =
        input.ConsumeBool() ? std::optional<uint32_t>(input.ConsumeIntegral<uint32_t>()) : std::nullopt;
    const std::optional<char> conversion = input.ConsumeBool() ? std::optional<char>(input.ConsumeIntegral<char>()) : std::nullopt;
    const char separator = input.ConsumeIntegral<char>();

    const std::string text = Util::FormatDouble(value, precision, conversion, separator);
    FUZZ_CHECK(!text.empty());
    // The point appears only when it is the chosen separator, and likewise the comma, which also
    // rules out digit grouping.
    if (separator != '.')
        FUZZ_CHECK(text.find('.') == std::string::npos);
    if (separator != ',')
        FUZZ_CHECK(text.find(',') == std::string::npos);

    // With "." as separator the text reads back as the value, within the precision printed.
    const std::string dotted = Util::FormatDouble(value, precision, conversion, '.');
    // A missing or unknown conversion letter formats as 'f'.
    const char kind = conversion && std::string("efgEFG").find(*conversion) != std::string::npos ? *conversion : 'f';
    // Precision is capped at 99 and defaults to 6, so a request for 500 is judged by 99 digits.
    const double digits = precision ? std::min<uint32_t>(*precision, 99) : 6;
    char* end = nullptr;
    const double readBack = std::strtod(dotted.c_str(), &end);
    // The whole text must parse as one number, with nothing left over.
    FUZZ_CHECK(*end == '\0');
    if (std::isnan(value)) {
        FUZZ_CHECK(std::isnan(readBack));
        return;
    }
    // Infinity minus infinity is NaN, which would fail the tolerance comparison below, so
    // infinities are compared directly.
    if (std::isinf(value)) {
        FUZZ_CHECK(readBack == value);
        return;
    }
    // Fixed form may be off by half its last digit: 0.005 at precision 2. The other forms err in
    // proportion to the value, with a wide margin: at precision 3, 1234 may read back up to 61.7
    // away, while 'g' prints 1.23e+03, only 4 away. The 1e-15 term allows for the rounding of
    // doubles themselves.
    double tolerance = 0;
    if (kind == 'f' || kind == 'F')
        tolerance = 0.5 * std::pow(10.0, -digits) * (1 + 1e-9) + std::fabs(value) * 1e-15;
    else
        tolerance = std::fabs(value) * 5 * std::pow(10.0, -std::max(digits - 1, 0.0)) + std::fabs(value) * 1e-15;
    FUZZ_CHECK(std::fabs(readBack - value) <= tolerance);
    // A value that prints as zero in fixed form prints without a sign.
    if (precision && (kind == 'f' || kind == 'F') && std::fabs(value) < 0.5 * std::pow(10.0, -digits))
        FUZZ_CHECK(dotted[0] != '-');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool())
        CheckIntegers(input);
    else
        CheckDouble(input);
    return 0;
}
