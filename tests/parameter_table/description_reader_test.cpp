#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "description_builder.h"
#include "vst3/component/parameter_description_reader.h"

using namespace qvcore;

namespace {

// The label is what the stream operator prints, so a failing case is reported by its purpose and
// not by a long run of bytes.
struct NameCase {
    const char* what;
    std::string name;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.what;
}

class LinePickerTest : public testing::TestWithParam<NameCase> {};

// Names and units take the same line picker.
TEST_P(LinePickerTest, PicksTheLongestShortLine)
{
    const NameCase& c = GetParam();
    // The same text goes into both fields, so one table of cases covers the name and the unit.
    const ParameterEntry entry = EntryFromDescription(MakeDescription({.name = c.name, .units = c.name}), 0);
    EXPECT_EQ(entry.name, c.expected);
    EXPECT_EQ(entry.units, c.expected);
}

// Among lines of up to 128 bytes the longest wins, and the earlier one on a tie. A line over 128
// bytes is used only when no shorter one offers itself, and is then cut: 200 bytes alone give 128,
// but 130 bytes lose to 10. Lines end at LF only, so in the CR case the first line counts three
// bytes against one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePickerTest,
    testing::Values(NameCase{"the longer of two lines", "Gain\nOutput Gain Left", "Output Gain Left"},
                    NameCase{"first of equal lengths", "Left\nRigh\n", "Left"},
                    NameCase{"a 200-byte line is cut to 128 bytes", std::string(200, 'a'), std::string(128, 'a')},
                    NameCase{"a line over 128 bytes loses to a short one",
                             std::string(130, 'b') + "\n" + std::string(10, 'c'), std::string(10, 'c')},
                    NameCase{"CR stays part of its line", "ab\r\nx", "ab\r"},
                    NameCase{"empty lines are skipped", "\n\nVolume", "Volume"},
                    NameCase{"an empty name stays empty", "", ""}));

TEST(DescriptionReader, CopiesTheFieldsOfTheRecord)
{
    const ParameterDescription description = MakeDescription({.name = "Cutoff",
                                                              .units = "Hz",
                                                              .valueList = "a\tb",
                                                              .kind = ParameterKind::OnOff,
                                                              .min = 20.0f,
                                                              .max = 20000.0f,
                                                              .defaultValue = 440.0f,
                                                              .minusInfinity = true,
                                                              .curve = 17});
    const ParameterEntry entry = EntryFromDescription(description, 42);
    EXPECT_EQ(entry.id, 42u);
    EXPECT_EQ(entry.kind, ParameterKind::OnOff);
    EXPECT_EQ(entry.curve, 17);
    EXPECT_EQ(entry.name, "Cutoff");
    EXPECT_EQ(entry.units, "Hz");
    EXPECT_EQ(entry.valueList, "a\tb");
    EXPECT_EQ(entry.min, 20.0f);
    EXPECT_EQ(entry.max, 20000.0f);
    EXPECT_EQ(entry.defaultValue, 440.0f);
    EXPECT_TRUE(entry.minusInfinityAtMin);
}

TEST(DescriptionReader, EitherAutomatableFieldMakesTheEntryAutomatable)
{
    struct Case {
        int32_t first, second;
        bool expected;
    };
    // Any nonzero value counts as set, so 7 and -1 work like 1.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 7, true}, Case{-1, -1, true}}) {
        const ParameterDescription description = MakeDescription({.automatable = c.first, .automatableToo = c.second});
        EXPECT_EQ(EntryFromDescription(description, 0).automatable, c.expected) << c.first << "," << c.second;
    }
}

// Names are generated from the range, both ends included: 0 to 3 gives four names, joined by tabs
// as in a list from the core. A list the core did name is kept, and the other kinds stay empty.
TEST(DescriptionReader, OnlySteppedListsWithoutNamesGetGeneratedNames)
{
    const auto list = [](int32_t kind, const std::string& names) {
        return EntryFromDescription(MakeDescription({.valueList = names, .kind = kind, .min = 0.0f, .max = 3.0f}), 0)
            .valueList;
    };
    EXPECT_EQ(list(ParameterKind::SteppedList, ""), "0\t1\t2\t3");
    EXPECT_EQ(list(ParameterKind::SteppedList, "x\ty"), "x\ty");
    EXPECT_EQ(list(ParameterKind::OnOff, ""), "");
    EXPECT_EQ(list(ParameterKind::Continuous, ""), "");
}

// A core that fills every byte of its texts: each stays within its field, one byte short of it.
TEST(DescriptionReader, UnterminatedTextsStopAtTheForcedTerminator)
{
    ParameterDescription description = MakeDescription({});
    std::memset(description.name, 'n', sizeof description.name);
    std::memset(description.unit, 'u', sizeof description.unit);
    std::memset(description.valueList, 'v', sizeof description.valueList);
    // Overwrites the last byte of each text field with a terminator, so a full field loses one
    // byte.
    ForceTextTerminators(description);
    EXPECT_EQ(description.name[kParameterNameSize - 1], '\0');
    EXPECT_EQ(description.unit[kParameterUnitSize - 1], '\0');
    EXPECT_EQ(description.valueList[kParameterValueListSize - 1], '\0');

    const ParameterEntry entry = EntryFromDescription(description, 0);
    // The name and the unit are each one overlong line and are cut to 128 bytes by the line
    // picker. The value list has no such limit and keeps everything ahead of its terminator.
    EXPECT_EQ(entry.name, std::string(128, 'n'));
    EXPECT_EQ(entry.units, std::string(128, 'u'));
    EXPECT_EQ(entry.valueList, std::string(kParameterValueListSize - 1, 'v'));
}

TEST(DescriptionReader, UnterminatedTextsNeverRunPastTheirFieldEvenUnforced)
{
    ParameterDescription description = MakeDescription({.kind = ParameterKind::OnOff});
    std::memset(description.valueList, 'v', sizeof description.valueList);
    description.valueKind = 0x76767676;  // the bytes after the list are not NUL either
    // Without the forced terminator the list takes the whole field, one byte more than in the test
    // above. The field's size ends the scan, not a NUL found further on.
    EXPECT_EQ(EntryFromDescription(description, 0).valueList.size(), kParameterValueListSize);
}

// NaN and both infinities are replaced one field at a time, so a record can end up with its
// minimum equal to its maximum, as here with 0 and 0.
TEST(DescriptionReader, NonFiniteNumbersBecomeZero)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const ParameterEntry entry =
        EntryFromDescription(MakeDescription({.min = kNaN, .max = kInf, .defaultValue = -kInf}), 0);
    EXPECT_EQ(entry.min, 0.0f);
    EXPECT_EQ(entry.max, 0.0f);
    EXPECT_EQ(entry.defaultValue, 0.0f);
}

}  // namespace
