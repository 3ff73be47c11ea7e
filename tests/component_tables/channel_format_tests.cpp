/*
 * Checks the channel format functions by themselves, without a component or a host: how many
 * channels a format code has, which layout a pair of speaker masks selects, whether a host may
 * have surround, and which layout an effect starts with. A test builds a description offering just
 * the layouts it names, passes it to the function and compares the layout returned with the
 * expected table here, or expects null where nothing may match. The tests share only constant
 * tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvcore/core_description.h"
#include "vst3/component/channel_format.h"

using namespace qvcore;

namespace {

namespace Field = DescriptionField;

// A flag is itself the description field to set, so Describing({1232}) offers 5.1 and nothing
// else. Unless the second argument is true, surround is withheld from Reaper.
std::unique_ptr<CoreDescription> Describing(std::initializer_list<uint32_t> offeredLayouts, bool surroundInEveryHost = false)
{
    auto description = std::make_unique<CoreDescription>();  // zero-filled: nothing offered
    for (uint32_t flag : offeredLayouts) {
        description->setInt32(flag, 1);
    }
    description->setInt32(Field::SurroundInEveryHost, surroundInEveryHost ? 1 : 0);
    return description;
}

struct CountCase {
    std::vector<int32_t> codes;
    uint32_t channels;
};

// Code 2 has a count although no layout below uses it. The last entry lists codes without a count,
// among them negative ones and both ends of the int32 range, which must give 0.
TEST(ChannelCount, EveryNamedCode)
{
    const CountCase cases[] = {
        {{0}, 1},          {{1, 2}, 2},       {{3, 4, 44}, 3},     {{5, 6}, 4},     {{7, 45}, 5},
        {{8, 46, 47, 48}, 6}, {{9, 10, 49}, 7}, {{12, 13, 50}, 8}, {{11, 52}, 9},   {{14, 51}, 10},
        {{15, 53}, 11},    {{16, 54}, 12},    {{17}, 13},          {{18}, 14},      {{19, 55}, 15},
        {{20, 56}, 16},    {{43, 57, 58, 1000, -1, INT32_MIN, INT32_MAX}, 0},
    };
    for (const CountCase& c : cases) {
        for (int32_t code : c.codes) {
            EXPECT_EQ(ChannelCount(code), c.channels) << "code " << code;
        }
    }
}

// The run goes from 3 channels at code 21 to 24 at code 42. Code 43 gives 0 in the test above,
// which fixes where it ends.
TEST(ChannelCount, CodesFrom21To42CarryCodeMinus18)
{
    for (int32_t code = 21; code <= 42; ++code) {
        EXPECT_EQ(ChannelCount(code), static_cast<uint32_t>(code - 18)) << "code " << code;
    }
}

// The names are std::string so that comparing them with the layout's C strings compares text, not
// addresses.
struct LayoutRow {
    int32_t code;
    SpeakerMask input;
    SpeakerMask output;
    uint32_t flag;
    std::string inputName;
    std::string outputName;
    uint32_t channels;
};

// Tests pick kRows[2] as stereo and kRows[8] as 5.1 by index, so a new row belongs at the end. The
// channel count is that of the output side: mono to stereo has 2, and 0x637 has seven bits set and
// 7 channels.
const LayoutRow kRows[] = {
    {0, 0x80000, 0x80000, 1200, "Mono In", "Mono Out", 1},
    {1, 0x80000, 0x3, 1204, "Mono In", "Stereo Out", 2},
    {1, 0x3, 0x3, 1208, "Stereo In", "Stereo Out", 2},
    {3, 0x7, 0x7, 1212, "LRC In", "LRC Out", 3},
    {4, 0x103, 0x103, 1216, "LRS In", "LRS Out", 3},
    {5, 0x107, 0x107, 1220, "LRCS In", "LRCS Out", 4},
    {6, 0x33, 0x33, 1224, "Quad In", "Quad Out", 4},
    {7, 0x37, 0x37, 1228, "5.0 In", "5.0 Out", 5},
    {8, 0x3F, 0x3F, 1232, "5.1 In", "5.1 Out", 6},
    {9, 0x637, 0x637, 1236, "7.0 In", "7.0 Out", 7},
    {10, 0xF7, 0xF7, 1240, "7.0 SDDS In", "7.0 SDDS Out", 7},
    {11, 0x3000637, 0x3000637, 1252, "7.0.2 In", "7.0.2 Out", 9},
    {12, 0x63F, 0x63F, 1244, "7.1 In", "7.1 Out", 8},
    {13, 0xFF, 0xFF, 1256, "7.1 SDDS In", "7.1 SDDS Out", 8},
    {14, 0x300063F, 0x300063F, 1248, "9.1 In", "9.1 Out", 10},
};

std::string Describe(const LayoutRow& row) { return row.inputName + " / " + row.outputName; }

// The null check has to be an ASSERT, since the lines after it read through the pointer.
void ExpectRow(const ChannelLayout* layout, const LayoutRow& row)
{
    ASSERT_NE(layout, nullptr) << Describe(row);
    EXPECT_EQ(layout->code, row.code) << Describe(row);
    EXPECT_EQ(layout->input, row.input) << Describe(row);
    EXPECT_EQ(layout->output, row.output) << Describe(row);
    EXPECT_EQ(layout->layoutFlag, row.flag) << Describe(row);
    EXPECT_EQ(layout->inputName, row.inputName);
    EXPECT_EQ(layout->outputName, row.outputName);
    // Surround starts at code 3, so LRC already counts as surround and is withheld wherever
    // surround is.
    EXPECT_EQ(layout->isSurround(), row.code >= 3) << Describe(row);
    EXPECT_EQ(ChannelCount(layout->code), row.channels) << Describe(row);
}

// No row has flag 0, so passing 0 offers every layout.
std::unique_ptr<CoreDescription> DescribingAllBut(uint32_t missingFlag)
{
    auto description = Describing({});
    for (const LayoutRow& row : kRows) {
        if (row.flag != missingFlag) {
            description->setInt32(row.flag, 1);
        }
    }
    return description;
}

// Tested both ways: a row is found when only its flag is set, and is not found when every flag but
// its own is. Mono to stereo without flag 1204 thus gives null, although mono and stereo are each
// offered.
TEST(RequestedLayout, EachRowNeedsItsOwnFlag)
{
    for (const LayoutRow& row : kRows) {
        const auto offered = Describing({row.flag});
        ExpectRow(RequestedLayout(*offered, HostKind::Other, row.input, row.output), row);
        const auto others = DescribingAllBut(row.flag);
        EXPECT_EQ(RequestedLayout(*others, HostKind::Other, row.input, row.output), nullptr) << Describe(row);
    }
}

// Every layout is offered here, so a null can only come from the masks asked for.
TEST(RequestedLayout, AMissingSideOrAnUnknownPairMatchesNothing)
{
    const auto all = DescribingAllBut(0);
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, std::nullopt, 0x3), nullptr);
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, 0x3, std::nullopt), nullptr);
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, std::nullopt, std::nullopt), nullptr);
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, 0x3, 0x80000), nullptr);  // stereo to mono
    // Both masks occur in the table, but no row pairs them: the request must match a row on both
    // sides.
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, 0x3F, 0x3), nullptr);
    EXPECT_EQ(RequestedLayout(*all, HostKind::Other, 0xF, 0xF), nullptr);  // only Reaper's 4.0 means quad
}

// Without the flag for every host, Reaper gets only the rows with codes below 3. With it, each row
// is found except 7.1 SDDS: Reaper's 0xFF is looked up as 0x63F, and the only layout offered in
// that round is the SDDS one.
TEST(RequestedLayout, ReaperGetsSurroundOnlyWhenOfferedInEveryHost)
{
    for (const LayoutRow& row : kRows) {
        const auto reaperOnlyIfAsked = Describing({row.flag}, false);
        const ChannelLayout* refusedOrNot = RequestedLayout(*reaperOnlyIfAsked, HostKind::Reaper, row.input, row.output);
        if (row.code >= 3) {
            EXPECT_EQ(refusedOrNot, nullptr) << Describe(row);
        } else {
            ExpectRow(refusedOrNot, row);
        }
        const auto everyHost = Describing({row.flag}, true);
        const ChannelLayout* accepted = RequestedLayout(*everyHost, HostKind::Reaper, row.input, row.output);
        if (row.input == 0xFF) {
            EXPECT_EQ(accepted, nullptr) << "Reaper's 0xFF is 7.1, never 7.1 SDDS";
        } else {
            ExpectRow(accepted, row);
        }
    }
}

// An empty code means that no layout may be found.
struct ReaperCase {
    SpeakerMask input;
    SpeakerMask output;
    std::initializer_list<uint32_t> flags;
    HostKind host;
    std::optional<int32_t> code;
};

// Each side is translated separately, so 0xFF to 0x63F and 0x63F to 0xFF both reach code 12, just
// as 0xF to 0x33 reaches quad. For a host other than Reaper, 0xFF stays 7.1 SDDS and 0xF matches
// nothing.
TEST(RequestedLayout, ReaperMasksStandForTheLayoutsItMeans)
{
    const ReaperCase cases[] = {
        {0xFF, 0xFF, {Field::Surround71Layout}, HostKind::Reaper, 12},
        {0xFF, 0x63F, {Field::Surround71Layout}, HostKind::Reaper, 12},
        {0x63F, 0xFF, {Field::Surround71Layout}, HostKind::Reaper, 12},
        {0xFF, 0xFF, {Field::Surround71SddsLayout}, HostKind::Reaper, std::nullopt},
        {0xFF, 0xFF, {Field::Surround71Layout}, HostKind::Other, std::nullopt},
        {0xFF, 0xFF, {Field::Surround71SddsLayout}, HostKind::Other, 13},
        {0xF, 0xF, {Field::QuadLayout}, HostKind::Reaper, 6},
        {0xF, 0x33, {Field::QuadLayout}, HostKind::Reaper, 6},
        {0xF, 0xF, {Field::QuadLayout}, HostKind::Nuendo, std::nullopt},
    };
    for (const ReaperCase& c : cases) {
        // Surround is allowed in every host here, so an expected null is due to the reading of the
        // masks and not to surround being withheld.
        const auto description = Describing(c.flags, true);
        const ChannelLayout* layout = RequestedLayout(*description, c.host, c.input, c.output);
        SCOPED_TRACE(::testing::Message() << std::hex << c.input << "/" << c.output << " host "
                                          << static_cast<int>(c.host));
        if (c.code) {
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->code, *c.code);
        } else {
            EXPECT_EQ(layout, nullptr);
        }
    }
    const auto sevenOne = Describing({Field::Surround71Layout}, true);
    const ChannelLayout* layout = RequestedLayout(*sevenOne, HostKind::Reaper, 0xFF, 0xFF);
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(layout->inputName, "7.1 In");
    EXPECT_STREQ(layout->outputName, "7.1 Out");
    // The layout found carries the table's own mask, not the 0xFF that was asked for.
    EXPECT_EQ(layout->input, 0x63Fu);
}

// Withholding surround removes only the surround rows: with stereo and 5.1 both offered, the
// stereo request still succeeds. The 5.1 request refused here passes once the flag for every host
// is set.
TEST(RequestedLayout, ReaperWithoutSurroundStillGetsStereo)
{
    const auto description = Describing({Field::StereoLayout, Field::Surround51Layout}, false);
    EXPECT_EQ(RequestedLayout(*description, HostKind::Reaper, 0x3F, 0x3F), nullptr);
    ExpectRow(RequestedLayout(*description, HostKind::Reaper, 0x3, 0x3), kRows[2]);
    const auto everyHost = Describing({Field::StereoLayout, Field::Surround51Layout}, true);
    ExpectRow(RequestedLayout(*everyHost, HostKind::Reaper, 0x3F, 0x3F), kRows[8]);
}

// Of the twelve combinations, only Reaper without the flag is refused. No layout is offered in any
// of them, so the answer does not depend on the layouts.
TEST(SurroundAllowed, WithheldOnlyFromReaperWithoutTheEveryHostFlag)
{
    const HostKind hosts[] = {HostKind::Nuendo, HostKind::FruityWrapper, HostKind::WaveLab7,
                              HostKind::Audition, HostKind::Reaper, HostKind::Other};
    for (HostKind host : hosts) {
        for (bool everyHost : {false, true}) {
            const auto description = Describing({}, everyHost);
            EXPECT_EQ(SurroundAllowed(*description, host), everyHost || host != HostKind::Reaper)
                << "host " << static_cast<int>(host) << " every host " << everyHost;
        }
    }
}

// The order in which an effect takes the first offered pair.
const uint32_t kInitialisationOrder[] = {
    Field::StereoLayout,       Field::MonoLayout,         Field::MonoToStereoLayout, Field::LrcLayout,
    Field::LrsLayout,          Field::QuadLayout,         Field::LrcsLayout,         Field::Surround50Layout,
    Field::Surround51Layout,   Field::Surround70SddsLayout, Field::Surround70Layout, Field::Surround71SddsLayout,
    Field::Surround71Layout,   Field::Surround702Layout,  Field::Surround91Layout,
};

// Flags are unique among the rows while code 1 is not, so the flag is the key to look up by. A
// missing row throws, as there is nothing to return a reference to.
const LayoutRow& RowOf(uint32_t flag)
{
    for (const LayoutRow& row : kRows) {
        if (row.flag == flag) {
            return row;
        }
    }
    throw std::logic_error("no row for flag");
}

// Fifteen flags give 15 single offers and 105 pairs, which together fix the whole order. It is not
// the order of kRows: quad comes before LRCS, and 7.0 SDDS before 7.0.
TEST(InitialEffectLayout, TheEarlierOfAnyTwoOfferedPairsWins)
{
    const size_t count = std::size(kInitialisationOrder);
    for (size_t first = 0; first < count; ++first) {
        const uint32_t earlier = kInitialisationOrder[first];
        ExpectRow(InitialEffectLayout(*Describing({earlier}), true), RowOf(earlier));
        for (size_t second = first + 1; second < count; ++second) {
            const auto description = Describing({earlier, kInitialisationOrder[second]});
            ExpectRow(InitialEffectLayout(*description, true), RowOf(earlier));
        }
    }
}

// 5.1 is named first in the offer, but the order of setting the flags has no influence.
TEST(InitialEffectLayout, QuadComesBeforeFiveOne)
{
    const auto description = Describing({Field::Surround51Layout, Field::QuadLayout});
    const ChannelLayout* layout = InitialEffectLayout(*description, true);
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(layout->inputName, "Quad In");
    EXPECT_STREQ(layout->outputName, "Quad Out");
}

// With surround not allowed, an offer of surround alone gives null. Offered beside mono to stereo,
// 5.1 is passed over and the next layout that is allowed is taken.
TEST(InitialEffectLayout, SurroundSkippedWhenNotAllowed)
{
    EXPECT_EQ(InitialEffectLayout(*Describing({Field::Surround51Layout, Field::QuadLayout}), false), nullptr);
    ExpectRow(InitialEffectLayout(*Describing({Field::Surround51Layout, Field::MonoToStereoLayout}), false),
              RowOf(Field::MonoToStereoLayout));
}

// Surround is allowed here, so null is due to the empty offer alone: no layout serves as a
// default.
TEST(InitialEffectLayout, NoFlagGivesNoMainBuses)
{
    EXPECT_EQ(InitialEffectLayout(*Describing({}), true), nullptr);
}

}  // namespace
