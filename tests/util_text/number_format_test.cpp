/*
 * Checks the text that Util::ToString and Util::FormatDouble produce for integers, addresses and
 * doubles. The integer tests walk tables of value, radix and format, with separate tables for
 * unsigned, signed and 64-bit values because their radix and sign rules differ. The double tests
 * pass an explicit separator to FormatDouble, and the last one ties ToString to the same results
 * with the separator of the process.
 */
#include "util/number_format.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <limits>

namespace {

using Util::NumberFormat;

// Default format, used where no padding is expected.
constexpr NumberFormat kPlain{};

struct UnsignedCase {
    uint32_t value;
    uint32_t radix;
    NumberFormat format;
    std::string expected;
};

TEST(ToStringUnsigned32, DigitsOfRadixWithOptionalZeroPadding)
{
    // The first format member is a minimum number of digits and the second turns zero padding on.
    // Longer numbers are not cut: 12345 stays whole at width 4. Without the flag the width has no
    // effect, so 7 stays "7" and gets no spaces. Radix 36 is the largest, with Z as digit 35: 1295
    // = 35 * 36 + 35 gives "ZZ".
    const UnsignedCase cases[] = {{0x2F, 16, kPlain, "2F"},
                                  {7, 16, {4, true}, "0007"},
                                  {7, 16, {4, false}, "7"},
                                  {0x12345, 16, {4, true}, "12345"},
                                  {0, 10, kPlain, "0"},
                                  {0, 10, {3, true}, "000"},
                                  {4294967295u, 10, kPlain, "4294967295"},
                                  {4294967295u, 16, kPlain, "FFFFFFFF"},
                                  {5, 2, kPlain, "101"},
                                  {35, 36, kPlain, "Z"},
                                  {1295, 36, kPlain, "ZZ"},
                                  {0x409, 16, {4, true}, "0409"}};
    for (const UnsignedCase& c : cases)
        EXPECT_EQ(Util::ToString(c.value, c.radix, c.format), c.expected) << c.value << " radix " << c.radix;
}

TEST(ToStringUnsigned32, RadixOutsideRangeFallsBackToDecimal)
{
    // Radix 0 would divide by zero and radix 1 would never finish.
    for (const uint32_t radix : {0u, 1u, 37u, 100u})
        EXPECT_EQ(Util::ToString(uint32_t{255}, radix, kPlain), "255") << radix;
}

struct SignedCase {
    int32_t value;
    uint32_t radix;
    NumberFormat format;
    std::string expected;
};

TEST(ToStringSigned32, SignInFrontOfPaddingAndExactMostNegative)
{
    // The minus sign does not count towards the width: -5 at width 3 is "-005". Other radixes also
    // show sign and magnitude, not two's complement, so -255 in hex is "-FF". INT_MIN is listed
    // because its magnitude 2147483648 does not fit into int32_t, and negating it in that type
    // would overflow. Radix 40 and radix 1 fall back to decimal here too.
    const SignedCase cases[] = {{-5, 10, {3, true}, "-005"},
                                {-5, 40, {3, true}, "-005"},
                                {-5, 10, {3, false}, "-5"},
                                {5, 10, {3, true}, "005"},
                                {0, 16, kPlain, "0"},
                                {INT_MIN, 10, kPlain, "-2147483648"},
                                {INT_MIN, 16, kPlain, "-80000000"},
                                {INT_MAX, 16, kPlain, "7FFFFFFF"},
                                {-255, 16, kPlain, "-FF"},
                                {-1, 2, kPlain, "-1"},
                                {123, 1, kPlain, "123"}};
    for (const SignedCase& c : cases)
        EXPECT_EQ(Util::ToString(c.value, c.radix, c.format), c.expected) << c.value << " radix " << c.radix;
}

struct Unsigned64Case {
    uint64_t value;
    uint32_t radix;
    NumberFormat format;
    std::string expected;
};

TEST(ToStringUnsigned64, HexForRadix16DecimalOtherwise)
{
    // Unlike in the 32-bit form, only radix 16 changes the base: 255 stays "255" for radix 2 and
    // 8.
    const Unsigned64Case cases[] = {{0xDEADBEEFCAFEull, 16, kPlain, "DEADBEEFCAFE"},
                                    {18446744073709551615ull, 10, kPlain, "18446744073709551615"},
                                    {18446744073709551615ull, 16, kPlain, "FFFFFFFFFFFFFFFF"},
                                    {255, 2, kPlain, "255"},
                                    {255, 8, kPlain, "255"},
                                    {0xAB, 16, {6, true}, "0000AB"},
                                    {0, 10, kPlain, "0"}};
    for (const Unsigned64Case& c : cases)
        EXPECT_EQ(Util::ToString(c.value, c.radix, c.format), c.expected) << c.value << " radix " << c.radix;
}

TEST(ToStringAddress, UpperCaseHexOfWholeValueWithoutPrefix)
{
    // Needs more than 32 bits; cut to 32 it would lose the leading 7FF6.
    EXPECT_EQ(Util::ToString(reinterpret_cast<const void*>(0x7FF6A1B2C3D4ull)), "7FF6A1B2C3D4");
    EXPECT_EQ(Util::ToString(reinterpret_cast<const void*>(0xFFFFFFFF00000001ull)), "FFFFFFFF00000001");
    // A null address is printed as the number 0, with no special text.
    EXPECT_EQ(Util::ToString(static_cast<const void*>(nullptr)), "0");
    EXPECT_EQ(Util::ToString(reinterpret_cast<const void*>(0x1Full), NumberFormat{4, true}), "001F");
}

TEST(ToStringOtherIntegerNames, TakeTheFormOfTheirSignAndWidth)
{
    // DWORD and long are types of their own on Windows, distinct from uint32_t and int32_t despite
    // the equal width, so the calls must still find a fitting form. The top bit of this value is
    // set; taken as signed it would print "-7FF8FFA9".
    const DWORD error = 0x80070057;
    EXPECT_EQ(Util::ToString(error, 16), "80070057");
    const long negative = -12;
    EXPECT_EQ(Util::ToString(negative), "-12");
    const uint16_t language = 0x0407;
    EXPECT_EQ(Util::ToString(language, 16, NumberFormat{4, true}), "0407");
    // 2^32 is the first value that 32 bits cannot hold; a narrowed copy would print "0".
    const size_t big = 0x100000000ull;
    EXPECT_EQ(Util::ToString(big, 16), "100000000");
}

struct DoubleCase {
    double value;
    // Without a value six decimals are used, as printf does: 1.5 gives "1.500000".
    std::optional<uint32_t> precision;
    // Accepts e, f and g in either case; no value, or another character such as 'x' or NUL, gives
    // fixed notation.
    std::optional<char> conversion;
    char separator;
    std::string expected;
};

class FormatDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDoubleTest, FormatsLikePrintfWithSeparator)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(Util::FormatDouble(c.value, c.precision, c.conversion, c.separator), c.expected);
}

// A negative value that rounds to zero loses its sign in fixed notation: -0.004 gives "0.00" with
// two decimals but "-0.004" with three, and -0.6 with none rounds to "-1". 1234.5 is exact in
// binary, so 1.2345 is a true tie at three decimals and goes to the even digit, "1.234E+03".
INSTANTIATE_TEST_SUITE_P(Cases, FormatDoubleTest,
    testing::Values(DoubleCase{0.004, 2u, std::nullopt, '.', "0.00"},
                    DoubleCase{-0.004, 2u, std::nullopt, '.', "0.00"},
                    DoubleCase{-0.004, 2u, 'F', '.', "0.00"},
                    DoubleCase{-0.004, 3u, 'f', '.', "-0.004"},
                    DoubleCase{-0.4, 0u, 'f', '.', "0"},
                    DoubleCase{-0.6, 0u, 'f', '.', "-1"},
                    DoubleCase{1.5, std::nullopt, std::nullopt, '.', "1.500000"},
                    DoubleCase{1.5, 1u, std::nullopt, ',', "1,5"},
                    DoubleCase{-2.25, 2u, 'f', ',', "-2,25"},
                    // Tiny values only vanish for f and F; e and g show them as they are.
                    DoubleCase{-0.00001, 2u, 'e', '.', "-1.00e-05"},
                    DoubleCase{-0.00001, 2u, 'g', '.', "-1e-05"},
                    DoubleCase{1234.5, 3u, 'E', '.', "1.234E+03"},
                    DoubleCase{0.5, std::nullopt, 'G', '.', "0.5"},
                    DoubleCase{2.0, 1u, 'x', '.', "2.0"},
                    DoubleCase{2.0, 1u, '\0', '.', "2.0"},
                    DoubleCase{3.25, 12u, 'f', '.', "3.250000000000"},
                    DoubleCase{12.5, 1u, 'f', '#', "12#5"}));

TEST(FormatDouble, PrecisionAbove99IsCappedAt99)
{
    const std::string capped = Util::FormatDouble(1.0, 99u, 'f', '.');
    // Two characters for "1." and 99 decimals.
    EXPECT_EQ(capped.size(), 2u + 99u);
    EXPECT_EQ(Util::FormatDouble(1.0, 100u, 'f', '.'), capped);
    EXPECT_EQ(Util::FormatDouble(1.0, 4000000000u, 'f', '.'), capped);
    // The tiny-value rule follows the capped precision: no "-0.000..." for a minute negative value.
    EXPECT_EQ(Util::FormatDouble(-1e-200, 500u, 'f', '.'), Util::FormatDouble(0.0, 99u, 'f', '.'));
}

TEST(FormatDouble, LargestValueAtLargestPrecisionIsPrintedWhole)
{
    const std::string text = Util::FormatDouble(-std::numeric_limits<double>::max(), 99u, 'f', '.');
    // Minus sign, 309 digits before the separator, the separator and 99 decimals make 410
    // characters, the longest result in these tests.
    EXPECT_EQ(text.size(), 1u + 309u + 1u + 99u);
    EXPECT_EQ(text.substr(0, 5), "-1797");
}

TEST(ToStringDouble, UsesTheProcessDecimalSeparator)
{
    ASSERT_NE(Util::DecimalSeparator, '\0');
    // The expected texts are built from the process separator and not from a literal dot, so they
    // also hold where it is a comma.
    EXPECT_EQ(Util::ToString(0.004, 2u), Util::FormatDouble(0.0, 2u, 'f', Util::DecimalSeparator));
    EXPECT_EQ(Util::ToString(1.5, 1u), std::string("1") + Util::DecimalSeparator + "5");
    EXPECT_EQ(Util::ToString(1.5), std::string("1") + Util::DecimalSeparator + "500000");
}

}  // namespace
