/*
 * Checks the text shown for a plain parameter value, the number of steps a parameter reports and
 * the tab-separated list of numbers generated for a small range. Entries are built with the linear
 * curve, so a normalized case value can be turned into a plain one before ValueText sees it. Three
 * case tables drive the three functions, and one separate test replaces the process-wide decimal
 * separator and puts it back.
 */
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "decimal_point.h"
#include "vst3/component/value_conversion.h"
#include "vst3/component/value_text.h"

namespace {

ParameterEntry Entry(int32_t kind, float min, float max, std::string valueList = {}, bool minusInfinity = false)
{
    ParameterEntry entry;
    entry.kind = kind;
    entry.curve = 1;
    entry.min = min;
    entry.max = max;
    entry.valueList = std::move(valueList);
    entry.minusInfinityAtMin = minusInfinity;
    return entry;
}

// An expected nullopt means that no text may be returned, which differs from an empty one.
struct TextCase {
    const char* what;
    ParameterEntry entry;
    float normalized;
    std::optional<std::string> expected;
};

// GoogleTest prints a failing case through this operator; without one it would fall back to a dump
// of the object's bytes.
std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.what;
}

class ValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, PrintsTheValueOfItsKind)
{
    const DecimalPoint point;
    const TextCase& c = GetParam();
    const float plain = ToPlain(c.normalized, c.entry.min, c.entry.max, c.entry.curve, false);
    EXPECT_EQ(ValueText(c.entry, plain), c.expected);
}

using ParameterKind::Continuous;
using ParameterKind::OnOff;
using ParameterKind::SteppedList;

// A stepped text uses step round(plain) - round(min). For 10..12 at 0.5 the plain value is 11, so
// step 1 is Saw; for -2..2 at 0.5 it is 0 - (-2) = 2, so the step number is printed and not the
// value. In 0..5, position 0.6 gives step 3, which three names (0 to 2) do not cover. On/off
// accepts two names or none and switches on at 0.5. A continuous -0.004 rounds to zero and must
// lose its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextTest,
    testing::Values(
        TextCase{"minus infinity at the bottom", Entry(Continuous, -60.0f, 0.0f, {}, true), 0.0f, "-Inf"},
        TextCase{"minus infinity flag, top", Entry(Continuous, -60.0f, 0.0f, {}, true), 1.0f, "0.00"},
        TextCase{"minus infinity flag, middle", Entry(Continuous, -60.0f, 0.0f, {}, true), 0.5f, "-30.00"},
        TextCase{"no minus infinity flag at the bottom", Entry(Continuous, -60.0f, 0.0f), 0.0f, "-60.00"},
        TextCase{"tiny negative prints as unsigned zero", Entry(Continuous, -0.004f, 1.0f), 0.0f, "0.00"},
        TextCase{"two decimals, rounded", Entry(Continuous, 0.0f, 1.0f), 0.12345f, "0.12"},
        TextCase{"on/off with two names, on", Entry(OnOff, 0.0f, 1.0f, "Mute\tPlay"), 1.0f, "Play"},
        TextCase{"on/off with two names, below 0.5", Entry(OnOff, 0.0f, 1.0f, "Mute\tPlay"), 0.4f, "Mute"},
        TextCase{"on/off exactly 0.5 is on", Entry(OnOff, 0.0f, 1.0f, "Mute\tPlay"), 0.5f, "Play"},
        TextCase{"on/off with three names", Entry(OnOff, 0.0f, 1.0f, "A\tB\tC"), 1.0f, std::nullopt},
        TextCase{"on/off with one name", Entry(OnOff, 0.0f, 1.0f, "A"), 1.0f, std::nullopt},
        TextCase{"on/off without names, on", Entry(OnOff, 0.0f, 1.0f), 1.0f, "On"},
        TextCase{"on/off without names, off", Entry(OnOff, 0.0f, 1.0f), 0.2f, "Off"},
        TextCase{"stepped with generated list", Entry(SteppedList, 0.0f, 3.0f, GeneratedValueList(0.0f, 3.0f)),
                 1.0f / 3.0f, "1"},
        TextCase{"stepped with names", Entry(SteppedList, 0.0f, 2.0f, "Sine\tSaw\tSquare"), 1.0f, "Square"},
        TextCase{"stepped counts from rounded min", Entry(SteppedList, 10.0f, 12.0f, "Sine\tSaw\tSquare"), 0.5f,
                 "Saw"},
        TextCase{"stepped past its names", Entry(SteppedList, 0.0f, 5.0f, "Sine\tSaw\tSquare"), 1.0f, std::nullopt},
        TextCase{"stepped one past its last name", Entry(SteppedList, 0.0f, 5.0f, "Sine\tSaw\tSquare"), 0.6f,
                 std::nullopt},
        // min 0.5 rounds to 1 and plain 2.4 to 2: the step is 1, not round(2.4 - 0.5) = 2.
        TextCase{"stepped from a fractional min", Entry(SteppedList, 0.5f, 4.5f), 0.475f, "1"},
        TextCase{"stepped from a fractional min, with names", Entry(SteppedList, 0.5f, 4.5f, "A\tB\tC\tD\tE"), 0.475f,
                 "B"},
        TextCase{"stepped without list prints the step", Entry(SteppedList, 0.0f, 150.0f), 1.0f, "150"},
        TextCase{"stepped without list from a negative min", Entry(SteppedList, -2.0f, 2.0f), 0.5f, "2"},
        TextCase{"stepped rounds half away from zero", Entry(SteppedList, 0.0f, 3.0f), 0.5f, "2"},
        TextCase{"stepped with a huge range", Entry(SteppedList, 0.0f, 1e10f), 1.0f,
                 "10000000000"},
        TextCase{"unknown kind", Entry(3, 0.0f, 1.0f), 0.5f, std::nullopt},
        TextCase{"negative kind", Entry(-1, 0.0f, 1.0f), 0.5f, std::nullopt}));

TEST(ValueText, ContinuousUsesTheProcessDecimalSeparator)
{
    // The separator is shared by the whole process, so it is put back before the check and later
    // tests see the old one.
    const char saved = Util::DecimalSeparator;
    Util::DecimalSeparator = ',';
    const std::optional<std::string> text = ValueText(Entry(Continuous, -60.0f, 0.0f, {}, true), -30.0f);
    Util::DecimalSeparator = saved;
    EXPECT_EQ(text, "-30,00");
}

struct StepCase {
    const char* what;
    ParameterEntry entry;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c)
{
    return out << c.what;
}

class StepCountTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepCountTest, CountsTheSteps)
{
    EXPECT_EQ(StepCount(GetParam().entry), GetParam().expected);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A fraction of the width is dropped: 3.9 - 0.5 = 3.4 counts as 3. A reversed or NaN range gives
// 0, and a width beyond int32_t stops at its maximum, since converting such a float directly would
// be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepCountTest,
    testing::Values(StepCase{"continuous", Entry(Continuous, 0.0f, 100.0f), 0},
                    StepCase{"on/off", Entry(OnOff, 0.0f, 100.0f), 1},
                    StepCase{"stepped 0..3", Entry(SteppedList, 0.0f, 3.0f), 3},
                    StepCase{"stepped range is truncated", Entry(SteppedList, 0.5f, 3.9f), 3},
                    StepCase{"unknown kind counts like stepped", Entry(7, 1.0f, 5.0f), 4},
                    StepCase{"min equals max", Entry(SteppedList, 2.0f, 2.0f), 0},
                    StepCase{"reversed range", Entry(SteppedList, 3.0f, 0.0f), 0},
                    StepCase{"NaN range", Entry(SteppedList, kNaN, 3.0f), 0},
                    StepCase{"range past int32", Entry(SteppedList, -3e38f, 3e38f), std::numeric_limits<int32_t>::max()}));

struct ListCase {
    float min;
    float max;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.min << ".." << c.max;
}

class GeneratedValueListTest : public testing::TestWithParam<ListCase> {};

TEST_P(GeneratedValueListTest, ListsSmallNonNegativeRanges)
{
    EXPECT_EQ(GeneratedValueList(GetParam().min, GetParam().max), GetParam().expected);
}

// Both ends are included, and the tab goes in front of each number but the first, so the list has
// no trailing one.
std::string Numbers(int first, int last)
{
    std::string list;
    for (int i = first; i <= last; ++i)
        list += (i > first ? "\t" : "") + std::to_string(i);
    return list;
}

// The ends are rounded before listing: 0.5..2.4 becomes 1 and 2, and -0.4 becomes a 0 that no
// longer counts as negative. The 100 numbers of 0..99 are still listed, but 0..100 gives an empty
// list, and for an entry without a list ValueText prints the step number. 1e10 checks a number
// beyond a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Cases, GeneratedValueListTest,
                         testing::Values(ListCase{0.0f, 3.0f, "0\t1\t2\t3"}, ListCase{2.0f, 2.0f, "2"},
                                         ListCase{0.5f, 2.4f, "1\t2"}, ListCase{-0.4f, 1.0f, "0\t1"},
                                         ListCase{0.0f, 99.0f, Numbers(0, 99)}, ListCase{0.0f, 100.0f, ""},
                                         ListCase{0.0f, 150.0f, ""}, ListCase{-1.0f, 3.0f, ""},
                                         ListCase{3.0f, 1.0f, ""}, ListCase{kNaN, 3.0f, ""},
                                         ListCase{1e10f, 1e10f, "10000000000"}));

}  // namespace
