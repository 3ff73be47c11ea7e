/*
 * Builds ParameterTable objects and checks their entries, index lookups, bypass choice, value
 * conversions and gesture marks. The first group makes tables straight from descriptions. The
 * ParameterTableFromCore group goes through a ScriptedCore, which answers the requests from its
 * own fields and records each opcode and argument. Its request() refers back to the ScriptedCore
 * object, so that object must live as long as any call made through it. Several of these tests
 * build tables one after another, since equal answers share entries while gesture marks belong to
 * one table. The parameterized cases at the end read current values, which reach the core only for
 * core parameters.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description_builder.h"
#include "qvcore/core_description.h"
#include "scripted_core.h"
#include "vst3/component/controller_proxy.h"
#include "vst3/component/parameter_table.h"

using namespace qvcore;

namespace {

// The first flag appends the controller proxies and the second turns on logarithmic curves, so
// both constants leave conversions linear.
constexpr ParameterTableOptions kWithProxies{true, false};
constexpr ParameterTableOptions kPlainEffect{false, false};

// A test names only the fields it cares about and the others keep the defaults of
// DescriptionFields. List order is kept, so a position in the braces is the core index that the
// table is expected to use.
std::vector<ParameterDescription> Descriptions(std::vector<DescriptionFields> fields)
{
    std::vector<ParameterDescription> descriptions;
    for (const DescriptionFields& f : fields)
        descriptions.push_back(MakeDescription(f));
    return descriptions;
}

TEST(ParameterTable, CoreParametersKeepTheCoreNumbering)
{
    const ParameterTable table(Descriptions({{.name = "A"}, {.name = "B"}, {.name = "C"}}), kPlainEffect);
    // Fatal on purpose: the loop below dereferences entry(i), which is null outside the table.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.coreParameterCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table.entry(i)->id, i);
        // The expected name is worked out from the index, 'A' + 1 giving "B" for index 1, so
        // entries in the wrong order fail here.
        EXPECT_EQ(table.entry(i)->name, std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(table.mappedEntryIndex(i), i);
        EXPECT_FALSE(table.isControllerProxy(i));
    }
    EXPECT_EQ(table.entry(3), nullptr);
    // 3 is one past the last entry and -1 lies below the first, and neither may map to an entry.
    // The plain effect has no proxies either, so even proxy 0 has no index.
    EXPECT_EQ(table.mappedEntryIndex(3), std::nullopt);
    EXPECT_EQ(table.mappedEntryIndex(-1), std::nullopt);
    EXPECT_EQ(table.controllerProxyIndex(0), std::nullopt);
}

TEST(ParameterTable, InstrumentsAndMidiEffectsGetTheControllerProxies)
{
    // Two core parameters push the proxies to index 2 and up: proxy 0 sits at 2 and proxy 129 at
    // 131.
    const ParameterTable table(Descriptions({{}, {}}), kWithProxies);
    ASSERT_EQ(table.size(), 2u + kControllerProxyCount);
    for (uint32_t n = 0; n < kControllerProxyCount; ++n) {
        const std::optional<uint32_t> index = table.controllerProxyIndex(n);
        // Stops the test if the optional is empty, because the next line dereferences it.
        ASSERT_EQ(index, 2u + n);
        const ParameterEntry& proxy = *table.entry(*index);
        EXPECT_EQ(proxy.id, 2u + n);
        EXPECT_EQ(proxy.name, "Controller " + std::to_string(n));
        EXPECT_EQ(proxy.units, "cc");
        EXPECT_EQ(proxy.kind, ParameterKind::Continuous);
        EXPECT_EQ(proxy.curve, ParameterCurve::ControllerProxy);
        EXPECT_EQ(proxy.valueList, "");
        EXPECT_EQ(proxy.min, 0.0f);
        // Proxies from 128 up span the 14-bit range 0 to 16383, the lower ones the 7-bit range 0
        // to 127.
        EXPECT_EQ(proxy.max, n >= 128 ? 16383.0f : 127.0f);
        EXPECT_EQ(proxy.defaultValue, n == 129 ? 8192.0f : 0.0f);  // pitch bend centred, the others at rest
        EXPECT_FALSE(proxy.automatable);
        EXPECT_FALSE(proxy.minusInfinityAtMin);
        EXPECT_TRUE(table.isControllerProxy(*index));
        EXPECT_EQ(table.mappedEntryIndex(2 + n), index);
    }
    EXPECT_EQ(table.controllerProxyIndex(kControllerProxyCount), std::nullopt);
}

TEST(ParameterTable, OptionsComeFromTheCoreDescription)
{
    struct Case {
        int32_t instrument, takesMidi, logarithmic;
        bool proxies;
    };
    // Either the instrument flag or the MIDI flag alone is enough for proxies. The 5 shows that
    // any nonzero logarithmic value counts as set, not just 1, and the last case that this flag
    // brings no proxies with it.
    for (const Case c : {Case{0, 0, 0, false}, Case{1, 0, 0, true}, Case{0, 1, 5, true}, Case{0, 0, 1, false}}) {
        CoreDescription description{};
        description.setInt32(DescriptionField::Instrument, c.instrument);
        description.setInt32(DescriptionField::EffectTakesMidi, c.takesMidi);
        description.setInt32(DescriptionField::LogarithmicCurves, c.logarithmic);
        const ParameterTableOptions options = ParameterTableOptions::FromDescription(description);
        EXPECT_EQ(options.controllerProxies, c.proxies) << c.instrument << c.takesMidi;
        EXPECT_EQ(options.logarithmicCurves, c.logarithmic != 0) << c.logarithmic;
    }
}

TEST(ParameterTable, TheLastBypassCurveWins)
{
    // Curve 0 marks a bypass and occurs at indexes 1 and 3, so the later one, 3, has to win. The
    // proxies are included to show that none of them is taken for a bypass.
    const ParameterTable table(Descriptions({{.curve = 3}, {.curve = 0}, {.curve = 4}, {.curve = 0}, {.curve = 1}}),
                               kWithProxies);
    EXPECT_EQ(table.bypassIndex(), 3u);
    // Runs over the proxies too, so index 3 must be the one bypass in the whole table.
    for (uint32_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table.isBypass(*table.entry(i)), i == 3) << i;
}

TEST(ParameterTable, NoBypassWithoutTheBypassCurve)
{
    const ParameterTable table(Descriptions({{.curve = 1}}), kWithProxies);
    EXPECT_EQ(table.bypassIndex(), std::nullopt);
    for (uint32_t i = 0; i < table.size(); ++i)
        EXPECT_FALSE(table.isBypass(*table.entry(i))) << i;
}

TEST(ParameterTable, LogarithmicCurvesFollowTheCoreFlag)
{
    // Both tables get the same descriptions, which leaves the option flag as the only cause of a
    // different result.
    const std::vector<DescriptionFields> fields{{.min = 20.0f, .max = 20000.0f, .curve = 15}};
    const ParameterTable logarithmic(Descriptions(fields), {false, true});
    const ParameterTable linear(Descriptions(fields), {false, false});
    // The range is 20000 - 20 = 19980, and the logarithmic midpoint is 20 + sqrt(19980 + 1) - 1,
    // about 160.35. The linear midpoint is 20 + 0.5 * 19980 = 10010.
    EXPECT_NEAR(logarithmic.toPlain(0.5f, 20.0f, 20000.0f, 15), 20.0f + std::sqrt(19981.0f) - 1.0f, 0.01f);
    EXPECT_NEAR(linear.toPlain(0.5f, 20.0f, 20000.0f, 15), 10010.0f, 0.01f);
    // The way back: each midpoint must return to 0.5 under the same flag that produced it.
    EXPECT_NEAR(logarithmic.toNormalized(20.0f + std::sqrt(19981.0f) - 1.0f, 20.0f, 20000.0f, 15), 0.5f, 1e-5f);
    EXPECT_NEAR(linear.toNormalized(10010.0f, 20.0f, 20000.0f, 15), 0.5f, 1e-5f);
}

TEST(ParameterTable, ValueTextUsesTheEntryAndIsNothingOutsideTheTable)
{
    const ParameterTable table(
        Descriptions({{.kind = ParameterKind::SteppedList, .min = 0.0f, .max = 3.0f}}), kPlainEffect);
    // A third of the range 0 to 3 is step 1, and the text is that number because the entry has no
    // list of names. The table has one entry, so index 1 gives no text at all.
    EXPECT_EQ(table.valueText(0, 1.0f / 3.0f), "1");
    EXPECT_EQ(table.valueText(1, 0.5f), std::nullopt);
}

TEST(ParameterTable, InGestureMarksStayOnTheirEntry)
{
    ParameterTable table(Descriptions({{}, {}}), kPlainEffect);
    table.setInGesture(1, true);
    table.setInGesture(7, true);  // outside: ignored
    EXPECT_FALSE(table.inGesture(0));
    EXPECT_TRUE(table.inGesture(1));
    // Reading a mark outside the table is allowed as well and gives false, matching the ignored
    // write above.
    EXPECT_FALSE(table.inGesture(7));
    table.setInGesture(1, false);
    EXPECT_FALSE(table.inGesture(1));
}

TEST(ParameterTableFromCore, AsksForCountThenDescriptionsWithArgOne)
{
    ScriptedCore core;
    // When a name holds a line break, the entry takes the text after it, so this one must read
    // "Drive amount". Curve 0 makes the same parameter the bypass.
    core.descriptions = Descriptions({{.name = "Drive\nDrive amount", .curve = 0}, {.name = "Mix"}});
    const ParameterTable table = ParameterTable::FromCore(core.request(), kWithProxies);
    // The count has to come first, because it tells how many description records the core may
    // fill.
    EXPECT_EQ(core.opcodes, (std::vector<CoreOpcode>{CoreOpcode::GetParameterCount, CoreOpcode::GetParameterDescriptions}));
    EXPECT_EQ(core.args, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(table.coreParameterCount(), 2u);
    EXPECT_EQ(table.size(), 2u + kControllerProxyCount);
    EXPECT_EQ(table.entry(0)->name, "Drive amount");
    EXPECT_EQ(table.entry(1)->name, "Mix");
    EXPECT_EQ(table.bypassIndex(), 0u);
}

TEST(ParameterTableFromCore, NoUsableCountGivesNoCoreParameters)
{
    struct Case {
        const char* what;
        int32_t answer;
        int32_t count;
    };
    // The failed call also writes a count of 5, which must not be believed because the call's
    // result is nonzero.
    for (const Case c : {Case{"zero", 0, 0}, Case{"failed call", 1, 5}, Case{"negative count", 0, -3}}) {
        ScriptedCore core;
        // Five descriptions with a bypass in front stand ready, so a table that used them in spite
        // of the bad count would show extra entries and a bypass index.
        core.descriptions = Descriptions({{.curve = 0}, {}, {}, {}, {}});
        core.countAnswer = c.answer;
        core.reportedCount = c.count;
        for (const ParameterTableOptions options : {kWithProxies, kPlainEffect}) {
            // The same core serves both option sets, so the earlier round's opcodes must go before
            // this round is compared.
            core.opcodes.clear();
            const ParameterTable table = ParameterTable::FromCore(core.request(), options);
            // With no usable count the descriptions are not requested at all. The proxies do not
            // depend on the core and are still added when the options ask for them.
            EXPECT_EQ(core.opcodes, std::vector<CoreOpcode>{CoreOpcode::GetParameterCount}) << c.what;
            EXPECT_EQ(table.coreParameterCount(), 0u) << c.what;
            EXPECT_EQ(table.size(), options.controllerProxies ? kControllerProxyCount : 0u) << c.what;
            EXPECT_EQ(table.bypassIndex(), std::nullopt) << c.what;
        }
    }
}

TEST(ParameterTableFromCore, TextsFilledToTheLastByteStayInTheirFields)
{
    ScriptedCore core;
    core.descriptions = Descriptions({{.kind = ParameterKind::OnOff}});
    // Overwrites every byte of the three texts, terminators included, so a reader that looked only
    // for a zero byte would run on into the next field.
    ParameterDescription& filled = core.descriptions[0];
    std::memset(filled.name, 'n', sizeof filled.name);
    std::memset(filled.unit, 'u', sizeof filled.unit);
    std::memset(filled.valueList, 'v', sizeof filled.valueList);
    const ParameterTable table = ParameterTable::FromCore(core.request(), kPlainEffect);
    // Name and units come back as 128 characters, and the value list as one less than its size
    // constant.
    EXPECT_EQ(table.entry(0)->name, std::string(128, 'n'));
    EXPECT_EQ(table.entry(0)->units, std::string(128, 'u'));
    EXPECT_EQ(table.entry(0)->valueList, std::string(kParameterValueListSize - 1, 'v'));
}

// Instances of one product share what their equal answers are made of; nothing else of one
// table shows in another.
TEST(ParameterTableFromCore, AnEqualAnswerReadsTheSameAndKeepsItsOwnGestures)
{
    ScriptedCore core;
    core.descriptions = Descriptions({{.name = "Drive", .units = "dB", .curve = 0}, {.name = "Mix"}});
    ParameterTable first = ParameterTable::FromCore(core.request(), kWithProxies);
    const ParameterTable second = ParameterTable::FromCore(core.request(), kWithProxies);
    // Sharing does not save any requests: the second table asks for the count and the descriptions
    // again, since only the answer can show that it is equal.
    EXPECT_EQ(core.opcodes, (std::vector<CoreOpcode>{CoreOpcode::GetParameterCount, CoreOpcode::GetParameterDescriptions,
                                                     CoreOpcode::GetParameterCount, CoreOpcode::GetParameterDescriptions}));
    ASSERT_EQ(second.size(), 2u + kControllerProxyCount);
    EXPECT_EQ(second.entry(0)->name, "Drive");
    EXPECT_EQ(second.entry(0)->units, "dB");
    EXPECT_EQ(second.entry(1)->name, "Mix");
    EXPECT_EQ(second.bypassIndex(), 0u);
    EXPECT_EQ(second.entry(2)->name, "Controller 0");

    // The mark is set after both tables exist, so it would show in the second one if marks were
    // kept with the shared entries.
    first.setInGesture(1, true);
    EXPECT_TRUE(first.inGesture(1));
    EXPECT_FALSE(second.inGesture(1));
    // Built while the first table still has its mark, and must start without one all the same.
    const ParameterTable third = ParameterTable::FromCore(core.request(), kWithProxies);
    EXPECT_FALSE(third.inGesture(1));
}

// Bytes past a text's terminator are never read, so they do not make an answer differ.
TEST(ParameterTableFromCore, AnAnswerThatDiffersOnlyPastTheTerminatorsSharesTheEntries)
{
    ScriptedCore core;
    core.descriptions = Descriptions({{.name = "Drive", .units = "dB", .valueList = "a\tb"}});
    const ParameterTable first = ParameterTable::FromCore(core.request(), kWithProxies);
    ParameterDescription& description = core.descriptions[0];
    // Each edit lands behind a terminator: "Drive" ends at byte 5, "dB" at byte 2 and "a\tb" at
    // byte 3. The last edit changes a field that takes no part in an entry.
    description.name[sizeof description.name - 1] = 'x';
    description.unit[10] = 'y';
    description.valueList[20] = 'z';
    description.unread0[0] = 1;
    const ParameterTable second = ParameterTable::FromCore(core.request(), kWithProxies);
    // Compares pointers, not contents: both tables must hand out the very same entry objects.
    // Entry 1 is the first proxy, so the proxies are shared too.
    EXPECT_EQ(second.entry(0), first.entry(0));
    EXPECT_EQ(second.entry(1), first.entry(1));
    EXPECT_EQ(second.entry(0)->name, "Drive");
}

// Instances fill the same kept records: a core that leaves some unfilled gives entries made from
// zeros, never from what an earlier instance's core wrote there.
TEST(ParameterTableFromCore, RecordsTheCoreLeavesUnfilledReadAsZerosNeverAsAnEarlierAnswer)
{
    ScriptedCore filling;
    filling.descriptions = Descriptions({{.name = "Drive", .units = "dB", .max = 10.0f}, {.name = "Mix"}});
    const ParameterTable first = ParameterTable::FromCore(filling.request(), kPlainEffect);
    // A second equal answer, so that the entries are already shared by two tables when the silent
    // core comes along.
    const ParameterTable sharing = ParameterTable::FromCore(filling.request(), kPlainEffect);
    ScriptedCore silent;
    // Reports two parameters but has no descriptions, so the scripted core returns success without
    // writing a record.
    silent.reportedCount = 2;
    const ParameterTable second = ParameterTable::FromCore(silent.request(), kPlainEffect);
    ASSERT_EQ(second.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(second.entry(i)->name, "") << i;
        EXPECT_EQ(second.entry(i)->units, "") << i;
        EXPECT_EQ(second.entry(i)->max, 0.0f) << i;
    }
    // The silent core's answer must not reach back into tables built earlier.
    EXPECT_EQ(first.entry(0)->name, "Drive");
    EXPECT_EQ(sharing.entry(0)->name, "Drive");
}

TEST(ParameterTableFromCore, AnAnswerThatDiffersInAnyReadFieldGetsItsOwnEntries)
{
    // change edits one field of the record and seen tells whether that edit shows in a finished
    // table. A new field that is read into the entries needs a row here.
    struct Case {
        const char* what;
        void (*change)(ParameterDescription&);
        bool (*seen)(const ParameterTable&);
    };
    const Case cases[] = {
        {"name", [](ParameterDescription& d) { d.name[0] = 'X'; },
         [](const ParameterTable& t) { return t.entry(0)->name == "Xain"; }},
        {"units", [](ParameterDescription& d) { std::strcpy(d.unit, "Hz"); },
         [](const ParameterTable& t) { return t.entry(0)->units == "Hz"; }},
        {"value list", [](ParameterDescription& d) { std::strcpy(d.valueList, "a\tb"); },
         [](const ParameterTable& t) { return t.entry(0)->valueList == "a\tb"; }},
        {"maximum", [](ParameterDescription& d) { d.maximum = 7.0f; },
         [](const ParameterTable& t) { return t.entry(0)->max == 7.0f; }},
        {"default", [](ParameterDescription& d) { d.defaultValue = 0.25f; },
         [](const ParameterTable& t) { return t.entry(0)->defaultValue == 0.25f; }},
        {"first automatable field", [](ParameterDescription& d) { d.automatable = 1; },
         [](const ParameterTable& t) { return t.entry(0)->automatable; }},
        {"second automatable field", [](ParameterDescription& d) { d.automatableToo = 1; },
         [](const ParameterTable& t) { return t.entry(0)->automatable; }},
        {"value kind", [](ParameterDescription& d) { d.valueKind = ParameterKind::SteppedList; },
         [](const ParameterTable& t) { return t.entry(0)->kind == ParameterKind::SteppedList; }},
        {"minimum", [](ParameterDescription& d) { d.minimum = -3.0f; },
         [](const ParameterTable& t) { return t.entry(0)->min == -3.0f; }},
        {"minus infinity at the bottom", [](ParameterDescription& d) { d.minusInfinityAtBottom = 1; },
         [](const ParameterTable& t) { return t.entry(0)->minusInfinityAtMin; }},
        {"curve", [](ParameterDescription& d) { d.curve = 0; },
         [](const ParameterTable& t) { return t.bypassIndex() == 0u; }},
    };
    for (const Case& c : cases) {
        ScriptedCore core;
        // The starting values are picked so that each seen is false for them, for instance curve 1
        // for no bypass and both automatable fields off.
        core.descriptions = Descriptions({{.name = "Gain", .max = 1.0f, .automatable = 0, .curve = 1}});
        const ParameterTable before = ParameterTable::FromCore(core.request(), kPlainEffect);
        c.change(core.descriptions[0]);
        const ParameterTable changed = ParameterTable::FromCore(core.request(), kPlainEffect);
        // If the edited answer were given the earlier entries, the first check would fail. If
        // those entries were rewritten in place, the second would.
        EXPECT_TRUE(c.seen(changed)) << c.what;
        EXPECT_FALSE(c.seen(before)) << c.what;
    }
}

// The core's answer stays the same throughout, so the options must count as well when entries are
// shared. Otherwise the plain table could come out with proxies, or the logarithmic one with
// linear conversion.
TEST(ParameterTableFromCore, OtherOptionsGetTheirOwnEntries)
{
    ScriptedCore core;
    core.descriptions = Descriptions({{.name = "Gain"}});
    const ParameterTable withProxies = ParameterTable::FromCore(core.request(), kWithProxies);
    const ParameterTable plain = ParameterTable::FromCore(core.request(), kPlainEffect);
    EXPECT_EQ(withProxies.size(), 1u + kControllerProxyCount);
    EXPECT_EQ(plain.size(), 1u);
    const ParameterTable logarithmic = ParameterTable::FromCore(core.request(), {false, true});
    EXPECT_NEAR(logarithmic.toPlain(0.5f, 20.0f, 20000.0f, 15), 20.0f + std::sqrt(19981.0f) - 1.0f, 0.01f);
    EXPECT_NEAR(plain.toPlain(0.5f, 20.0f, 20000.0f, 15), 10010.0f, 0.01f);
}

// answer is the result of the value call, where nonzero means failure, and value is what the core
// writes even then. expected is the normalized result.
struct CurrentValueCase {
    const char* what;
    uint32_t index;
    int32_t answer;
    float value;
    double expected;
    bool asksCore;
};

// GoogleTest prints a failing case through this operator, so the report shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const CurrentValueCase& c)
{
    return out << c.what;
}

class CurrentNormalizedTest : public testing::TestWithParam<CurrentValueCase> {};

TEST_P(CurrentNormalizedTest, AsksTheCoreForCoreParametersOnly)
{
    const CurrentValueCase& c = GetParam();
    ScriptedCore core;
    // The two ranges differ in where plain 0 lies: at the top of -60 to 0, and below 10 to 20. The
    // proxies follow at indexes 2 to 131.
    core.descriptions = Descriptions({{.min = -60.0f, .max = 0.0f}, {.min = 10.0f, .max = 20.0f}});
    const ParameterTable table = ParameterTable::FromCore(core.request(), kWithProxies);
    // Drops the count and description requests made while building the table, leaving only what
    // currentNormalized asks.
    core.opcodes.clear();
    core.args.clear();
    core.valueAnswer = c.answer;
    core.value = c.value;
    EXPECT_NEAR(table.currentNormalized(c.index, core.request(), 1), c.expected, 1e-6);
    if (c.asksCore) {
        EXPECT_EQ(core.opcodes, std::vector<CoreOpcode>{CoreOpcode::GetParameterValue});
        EXPECT_EQ(core.args, std::vector<uint32_t>{1});
        EXPECT_EQ(core.askedIndexes, std::vector<int32_t>{static_cast<int32_t>(c.index)});
    } else {
        EXPECT_TRUE(core.opcodes.empty());
    }
}

// -15 in -60 to 0 gives 45 / 60 = 0.75, and 12 in 10 to 20 gives 0.2. A failed call discards the
// written value and uses plain 0, which is held to 0.0 in the second range and is the top, 1.0, of
// the first. Proxies answer with their default: 131 is 2 + 129, the pitch bend, at 8192 / 16383.
INSTANTIATE_TEST_SUITE_P(Cases, CurrentNormalizedTest,
                         testing::Values(CurrentValueCase{"core value", 0, 0, -15.0f, 0.75, true},
                                         CurrentValueCase{"second parameter", 1, 0, 12.0f, 0.2, true},
                                         CurrentValueCase{"failed call reads plain 0", 1, 1, 12.0f, 0.0, true},
                                         CurrentValueCase{"failed call, plain 0 inside the range", 0, 1, -15.0f, 1.0, true},
                                         CurrentValueCase{"NaN from the core", 0, 0, std::numeric_limits<float>::quiet_NaN(), 0.0, true},
                                         CurrentValueCase{"proxy", 2, 0, 5.0f, 0.0, false},
                                         CurrentValueCase{"last proxy, pitch bend at its centre", 131, 0, 5.0f, 8192.0 / 16383.0, false},
                                         CurrentValueCase{"outside the table", 132, 0, 5.0f, 1.0, false}));

}  // namespace
