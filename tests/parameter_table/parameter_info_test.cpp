#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal_point.h"
#include "description_builder.h"
#include "vst3/component/controller_proxy.h"
#include "vst3/component/parameter_info.h"

using namespace qvcore;

namespace {

using Steinberg::Vst::ParameterInfo;
using Steinberg::Vst::String128;

std::u16string Text(const Steinberg::Vst::TChar* text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Logarithmic curves are on for each table built here, which the Cutoff default below depends on;
// only the controller proxies are optional.
ParameterTable Table(std::vector<DescriptionFields> fields, bool proxies = false)
{
    std::vector<ParameterDescription> descriptions;
    for (const DescriptionFields& f : fields)
        descriptions.push_back(MakeDescription(f));
    return ParameterTable(std::move(descriptions), {proxies, true});
}

ParameterInfo FilledInfo(const ParameterTable& table, uint32_t index)
{
    ParameterInfo info{};
    info.unitId = 77;
    EXPECT_EQ(FillParameterInfo(table, index, info), Steinberg::kResultOk);
    EXPECT_EQ(info.unitId, 77) << "the unit stays as the caller passed it";
    return info;
}

TEST(FillParameterInfo, DescribesACoreParameter)
{
    // With min 20 and max 20000 the logarithmic curve gives 20 + 19981^n - 1, so n = 0.5 lies at
    // about 20 + 140.35. The empty entry in front makes the expected id 1, which a zeroed struct
    // could not show by chance.
    const ParameterTable table =
        Table({{}, {.name = "Cutoff", .units = "Hz", .min = 20.0f, .max = 20000.0f, .defaultValue = 20.0f + 140.35f, .curve = 15}});
    const ParameterInfo info = FilledInfo(table, 1);
    EXPECT_EQ(info.id, 1u);
    EXPECT_EQ(Text(info.title), u"Cutoff");
    EXPECT_EQ(Text(info.shortTitle), u"Cutoff");
    EXPECT_EQ(Text(info.units), u"Hz");
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_NEAR(info.defaultNormalizedValue, 0.5, 1e-4);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
}

struct StepCase {
    int32_t kind;
    float min;
    float max;
    int32_t steps;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c)
{
    return out << "kind " << c.kind << " " << c.min << ".." << c.max;
}

class ParameterInfoStepsTest : public testing::TestWithParam<StepCase> {};

TEST_P(ParameterInfoStepsTest, ReportsTheStepCount)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(FilledInfo(Table({{.kind = c.kind, .min = c.min, .max = c.max}}), 0).stepCount, c.steps);
}

// Kind 1 counts 1 step even over 0..10, while kind 2 counts max - min, so 1..1 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterInfoStepsTest,
                         testing::Values(StepCase{0, 0.0f, 10.0f, 0}, StepCase{1, 0.0f, 10.0f, 1},
                                         StepCase{2, 0.0f, 3.0f, 3}, StepCase{2, 0.0f, 150.0f, 150},
                                         StepCase{2, 1.0f, 1.0f, 0}));

TEST(FillParameterInfo, FlagsAutomationAndOnlyTheDesignatedBypass)
{
    // Entries 0 and 1 both have curve 0, but the later one is the bypass, so entry 0 gets no flag.
    // Entry 1 also shows that automatableToo is enough for kCanAutomate while automatable is 0.
    const ParameterTable table = Table({{.automatable = 0, .curve = 0}, {.automatable = 0, .automatableToo = 1, .curve = 0}, {.automatable = 0}});
    EXPECT_EQ(FilledInfo(table, 0).flags, 0);
    EXPECT_EQ(FilledInfo(table, 1).flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    EXPECT_EQ(FilledInfo(table, 2).flags, 0);
}

struct ListFlagCase {
    const char* what;
    DescriptionFields fields;
    bool list;
};

std::ostream& operator<<(std::ostream& out, const ListFlagCase& c) { return out << c.what; }

class ListFlagTest : public testing::TestWithParam<ListFlagCase> {};

// A parameter with a name for each of its steps is a list: hosts show a menu, not a slider.
TEST_P(ListFlagTest, MarksAParameterWithANameForEachStep)
{
    const ListFlagCase& c = GetParam();
    const ParameterInfo info = FilledInfo(Table({c.fields}), 0);
    EXPECT_EQ((info.flags & ParameterInfo::kIsList) != 0, c.list);
    EXPECT_EQ(info.flags & ParameterInfo::kCanAutomate, ParameterInfo::kCanAutomate) << "the other flags stay";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFlagTest,
    testing::Values(
        ListFlagCase{"three names, two steps", {.valueList = "Clean\tWarm\tCrush", .kind = 2, .max = 2.0f}, true},
        ListFlagCase{"numbers made for an unnamed stepped range", {.kind = 2, .min = 1.0f, .max = 4.0f}, true},
        ListFlagCase{"two names of an on/off parameter", {.valueList = "Off\tOn", .kind = 1}, true},
        ListFlagCase{"on/off without names", {.kind = 1}, false},
        ListFlagCase{"fewer names than steps", {.valueList = "Low\tHigh", .kind = 2, .max = 2.0f}, false},
        ListFlagCase{"more names than steps", {.valueList = "a\tb\tc\td", .kind = 2, .max = 2.0f}, false},
        ListFlagCase{"a stepped range too long for made names", {.kind = 2, .max = 150.0f}, false},
        ListFlagCase{"continuous, with names", {.valueList = "a\tb", .kind = 0}, false}));

TEST(FillParameterInfo, ProxyDefaultsAreTheControllersRestingValues)
{
    const ParameterTable table = Table({{}}, true);
    for (uint32_t n = 0; n < kControllerProxyCount; ++n) {
        const ParameterInfo info = FilledInfo(table, 1 + n);
        const double expected = n == 129 ? 8192.0 / 16383.0 : 0.0;  // pitch bend at its centre
        EXPECT_NEAR(info.defaultNormalizedValue, expected, 1e-6) << n;
        EXPECT_EQ(info.flags, 0) << n;
        EXPECT_EQ(Text(info.units), u"cc");
        const std::string number = std::to_string(n);
        EXPECT_EQ(Text(info.title), u"Controller " + std::u16string(number.begin(), number.end()));
    }
}

TEST(FillParameterInfo, CutsTextsTo127Units)
{
    // A String128 has 128 units and the last is the terminator, so 127 remain for text. In the
    // units, the two-byte UTF-8 letter becomes one UTF-16 unit and leaves room for 126 x.
    const std::string name(128, 'x');
    const ParameterInfo info = FilledInfo(Table({{.name = name, .units = "\xC3\xA0" + name}}), 0);
    EXPECT_EQ(Text(info.title), std::u16string(127, u'x'));
    EXPECT_EQ(Text(info.units), u"\u00E0" + std::u16string(126, u'x'));
}

TEST(FillParameterInfo, OutsideTheTableWritesNothing)
{
    const ParameterTable table = Table({{}});
    ParameterInfo info{};
    info.id = 1234;
    EXPECT_EQ(FillParameterInfo(table, 1, info), Steinberg::kResultFalse);
    EXPECT_EQ(info.id, 1234u);
}

struct WriteCase {
    const char* what;
    DescriptionFields fields;
    double normalized;
    Steinberg::tresult result;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c)
{
    return out << c.what;
}

class WriteValueTextTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteValueTextTest, WritesTheTextOrNothing)
{
    const DecimalPoint point;
    const WriteCase& c = GetParam();
    String128 text;
    // Each unit becomes 0x5555, so an untouched buffer can be told from an empty text, whose first
    // unit would be 0.
    std::memset(text, 0x55, sizeof text);
    EXPECT_EQ(WriteValueText(Table({c.fields}), 0, c.normalized, text), c.result);
    if (c.result == Steinberg::kResultOk)
        EXPECT_EQ(Text(text), c.text);
    else
        EXPECT_EQ(text[0], 0x5555) << "nothing written";
}

const std::string kLongName(200, 'n');

// An empty text is not a refusal: the invalid byte E9 gives kResultOk with an empty string,
// whereas a name list that does not fit gives kResultFalse. The range 0..3 at 1.0 asks for step 3,
// but three names cover only steps 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteValueTextTest,
    testing::Values(
        WriteCase{"continuous", {.min = -60.0f, .max = 0.0f}, 0.5, Steinberg::kResultOk, u"-30.00"},
        WriteCase{"minus infinity", {.min = -60.0f, .max = 0.0f, .minusInfinity = true}, 0.0, Steinberg::kResultOk, u"-Inf"},
        WriteCase{"UTF-8 name", {.valueList = "Aus\tW\xC3\xA4hrend", .kind = 1}, 1.0, Steinberg::kResultOk, u"W\u00E4hrend"},
        WriteCase{"invalid UTF-8 is written empty", {.valueList = "Off\tOn\xE9", .kind = 1}, 1.0, Steinberg::kResultOk, u""},
        WriteCase{"long name cut to 127 units", {.valueList = "a\t" + kLongName, .kind = 2, .min = 0.0f, .max = 1.0f}, 1.0,
                  Steinberg::kResultOk, std::u16string(127, u'n')},
        WriteCase{"three names on/off", {.valueList = "a\tb\tc", .kind = 1}, 1.0, Steinberg::kResultFalse, u""},
        WriteCase{"stepped one past its last name", {.valueList = "a\tb\tc", .kind = 2, .min = 0.0f, .max = 3.0f}, 1.0,
                  Steinberg::kResultFalse, u""},
        WriteCase{"unknown kind", {.kind = 9}, 1.0, Steinberg::kResultFalse, u""}));

TEST(WriteValueText, OutsideTheTableIsRefused)
{
    String128 text{};
    EXPECT_EQ(WriteValueText(Table({{}}), 1, 0.5, text), Steinberg::kResultFalse);
}

}  // namespace
