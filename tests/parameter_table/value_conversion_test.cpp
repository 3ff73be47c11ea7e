/*
 * Checks the two conversions between a plain parameter value and its position from 0 to 1, on the
 * linear and the logarithmic curve. Each direction has its own case table over the same case type,
 * with clamping, NaN input and empty, reversed or overflowing ranges among the cases. A round trip
 * then ties both directions together, and a last test fixes which curve numbers are logarithmic.
 */
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "vst3/component/value_conversion.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// input is a plain value in the first suite and a normalized one in the second; expected is the
// other of the two.
struct ConversionCase {
    const char* what;
    float input;
    float min;
    float max;
    int32_t curve;
    bool logarithmic;
    float expected;
};

std::ostream& operator<<(std::ostream& out, const ConversionCase& c)
{
    return out << c.what;
}

class ToNormalizedTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ToNormalizedTest, GivesThePositionInTheRange)
{
    const ConversionCase& c = GetParam();
    EXPECT_NEAR(ToNormalized(c.input, c.min, c.max, c.curve, c.logarithmic), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToNormalizedTest,
    testing::Values(ConversionCase{"linear middle", -30.0f, -60.0f, 0.0f, 1, true, 0.5f},
                    ConversionCase{"linear below min clamps", -70.0f, -60.0f, 0.0f, 1, false, 0.0f},
                    ConversionCase{"linear above max clamps", 5.0f, -60.0f, 0.0f, 1, false, 1.0f},
                    ConversionCase{"min equals max", 3.0f, 3.0f, 3.0f, 1, false, 0.0f},
                    ConversionCase{"log bottom", 20.0f, 20.0f, 20000.0f, 15, true, 0.0f},
                    ConversionCase{"log top", 20000.0f, 20.0f, 20000.0f, 22, true, 1.0f},
                    ConversionCase{"log middle", 20.0f + std::sqrt(19981.0f) - 1.0f, 20.0f, 20000.0f, 15, true, 0.5f},
                    ConversionCase{"log curve without the core flag is linear", 10010.0f, 20.0f, 20000.0f, 15, false, 0.5f},
                    ConversionCase{"curve 23 is linear", 10010.0f, 20.0f, 20000.0f, 23, true, 0.5f},
                    ConversionCase{"log with min equal to max", 5.0f, 5.0f, 5.0f, 15, true, 0.0f},
                    ConversionCase{"log below min clamps", 0.0f, 20.0f, 20000.0f, 15, true, 0.0f},
                    ConversionCase{"reversed range", 0.25f, 1.0f, 0.0f, 1, false, 0.75f},
                    ConversionCase{"NaN value", kNaN, 0.0f, 1.0f, 1, false, 0.0f},
                    ConversionCase{"NaN value on the log curve", kNaN, 20.0f, 20000.0f, 15, true, 0.0f},
                    ConversionCase{"infinite value", kInf, 0.0f, 1.0f, 1, false, 1.0f},
                    ConversionCase{"NaN range", 0.5f, kNaN, kNaN, 1, false, 0.0f},
                    ConversionCase{"overflowing range", 0.0f, -3e38f, 3e38f, 1, false, 0.0f}));

class ToPlainTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ToPlainTest, GivesTheValueAtThePosition)
{
    const ConversionCase& c = GetParam();
    const float plain = ToPlain(c.input, c.min, c.max, c.curve, c.logarithmic);
    // The tolerance grows with the expected value, as floats near 20000 are about 0.002 apart; the
    // fixed part keeps it above zero when 0 is expected.
    EXPECT_NEAR(plain, c.expected, std::fabs(c.expected) * 1e-5f + 1e-5f);
}

// The overflowing range must still give its two ends: min + n * (max - min) with an infinite width
// would be NaN at 0 and infinite at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToPlainTest,
    testing::Values(ConversionCase{"linear middle", 0.5f, -60.0f, 0.0f, 1, false, -30.0f},
                    ConversionCase{"linear bottom", 0.0f, -60.0f, 0.0f, 1, false, -60.0f},
                    ConversionCase{"log middle", 0.5f, 20.0f, 20000.0f, 15, true, 20.0f + std::sqrt(19981.0f) - 1.0f},
                    ConversionCase{"log top", 1.0f, 20.0f, 20000.0f, 15, true, 20000.0f},
                    ConversionCase{"log bottom", 0.0f, 20.0f, 20000.0f, 15, true, 20.0f},
                    ConversionCase{"log curve without the core flag is linear", 0.5f, 20.0f, 20000.0f, 15, false, 10010.0f},
                    ConversionCase{"min equals max", 0.7f, 4.0f, 4.0f, 1, false, 4.0f},
                    ConversionCase{"log with min equal to max", 0.7f, 4.0f, 4.0f, 15, true, 4.0f},
                    ConversionCase{"normalized above 1 clamps", 1.5f, 0.0f, 10.0f, 1, false, 10.0f},
                    ConversionCase{"normalized below 0 clamps", -0.5f, 0.0f, 10.0f, 1, false, 0.0f},
                    ConversionCase{"reversed range", 0.25f, 1.0f, 0.0f, 1, false, 0.75f},
                    ConversionCase{"NaN normalized counts as 0", kNaN, 2.0f, 10.0f, 1, false, 2.0f},
                    ConversionCase{"NaN normalized on the log curve", kNaN, 20.0f, 20000.0f, 15, true, 20.0f},
                    ConversionCase{"overflowing range at 0", 0.0f, -3e38f, 3e38f, 1, false, -3e38f},
                    ConversionCase{"overflowing range at 1", 1.0f, -3e38f, 3e38f, 1, false, 3e38f}));

TEST(ValueConversion, PlainAndNormalizedRoundTrip)
{
    struct Range {
        float min, max;
        int32_t curve;
    };
    // Steps of 0.125 are exact in binary, so the inner loop reaches 1.0 itself. Curve 25 stays
    // linear although the logarithmic flag is on.
    for (const Range range : {Range{-60.0f, 0.0f, 1}, Range{20.0f, 20000.0f, 15}, Range{0.0f, 127.0f, 25}})
        for (float n = 0.0f; n <= 1.0f; n += 0.125f) {
            const float plain = ToPlain(n, range.min, range.max, range.curve, true);
            EXPECT_NEAR(ToNormalized(plain, range.min, range.max, range.curve, true), n, 1e-4f)
                << range.min << ".." << range.max << " curve " << range.curve << " at " << n;
        }
}

TEST(ValueConversion, OnlyCurves15To22AreLogarithmic)
{
    // Runs past both ends of 15..22 and includes a negative curve, which must be linear too.
    for (int32_t curve = -1; curve <= 26; ++curve) {
        EXPECT_EQ(IsLogarithmicCurve(curve, true), curve >= 15 && curve <= 22) << curve;
        EXPECT_FALSE(IsLogarithmicCurve(curve, false)) << curve;
    }
}

}  // namespace
