/*
 * Runs one table of config strings, each with a starting channel format and a plugin format,
 * through ParseHookInstanceConfig and the variant that shows its messages in boxes, and expects
 * the same fields and messages from both. Tokens take effect from left to right. An unknown key,
 * an unknown fixed channel config or a malformed token stops the parse and keeps what earlier
 * tokens set, while bad media is reported and passed over. Only a parse that reaches the end with
 * the format still undecided falls back to stereo, with a message.
 */
#include <gtest/gtest.h>

#include "fatal_error_boxes.h"
#include "hook/hook_config.h"

namespace {

using Messages = std::vector<std::string>;
using Media = std::vector<std::string>;

// As a start value this means that no channel format is chosen yet. Any other start value in the
// table, such as 5, is kept unless the text fixes a format.
constexpr int32_t kUndecided = 43;
constexpr int32_t kMono = 0;
constexpr int32_t kStereo = 1;
// The plugin format selects which media tag is kept: 11 keeps VST3, and the table also uses 2 for
// VST, 9 for AU and 1 for DX.
constexpr int32_t kVst3 = 11;

const char kFallback[] = "Hook config string should contain fixed channel config";

struct InstanceCase {
    const char* name;
    std::string text;
    int32_t startChannelFormat;
    int32_t pluginFormat;
    // Given as channel format, whether the text fixed it, and media names. A fallback to stereo
    // leaves the flag false.
    HookInstanceConfig expected;
    Messages messages;
};

void PrintTo(const InstanceCase& c, std::ostream* os) { *os << c.name; }


// A media value is split at commas and each entry is matched by its tag. For VST3,
// "xx-A,VST3-B,yy-C" keeps B and gives two equal messages, one for each unknown tag, both quoting
// the whole value. A known tag of another format is skipped silently. Entries are not trimmed, so
// " VST3-B" with its leading space counts as unknown. A later media token replaces the list, and
// an empty one clears it.
const InstanceCase kCases[] = {
    {"EmptyTextFallsBackToStereo", "", kUndecided, kVst3, {kStereo, false, {}}, {kFallback}},
    {"DecidedFormatNeedsNoFallback", "", 5, kVst3, {5, false, {}}, {}},
    {"MonoInAnyCase", "FixedChannelConfig:MONO", kUndecided, kVst3, {kMono, true, {}}, {}},
    {"StereoTrimmedKeyInAnyCase", " fixedchannelconfig : Stereo ", kUndecided, kVst3, {kStereo, true, {}}, {}},
    {"FixedOverridesStartFormat", "FixedChannelConfig:mono", 7, kVst3, {kMono, true, {}}, {}},
    {"UnknownChannelConfigStops", "FixedChannelConfig:quad|CoreConfig:x", kUndecided, kVst3,
     {kUndecided, false, {}}, {"Invalid hook config fixed channel config quad"}},
    {"EarlierFieldsStayAfterStop", "FixedChannelConfig:mono|Media:VST3-A|FixedChannelConfig: quad |Media:VST3-B",
     kUndecided, kVst3, {kMono, true, {"A"}}, {"Invalid hook config fixed channel config quad"}},
    {"MediaOfOwnFormatKept", "Media:VST3-Alpha,AU-Beta,xx-Gamma|FixedChannelConfig:stereo", kUndecided, kVst3,
     {kStereo, true, {"Alpha"}}, {"Invalid hook config media strings VST3-Alpha,AU-Beta,xx-Gamma, unknown hook format"}},
    {"EveryUnknownTagReported", "Media:xx-A,VST3-B,yy-C|FixedChannelConfig:mono", kUndecided, kVst3,
     {kMono, true, {"B"}},
     {"Invalid hook config media strings xx-A,VST3-B,yy-C, unknown hook format",
      "Invalid hook config media strings xx-A,VST3-B,yy-C, unknown hook format"}},
    {"TagsInAnyCaseInOrder", "Media:vst3-One,Au-Two,VST3-Three|FixedChannelConfig:mono", kUndecided, kVst3,
     {kMono, true, {"One", "Three"}}, {}},
    {"VstTagForVstHook", "Media:VST-A,VST3-B,AU-C,DX-D", kStereo, 2, {kStereo, false, {"A"}}, {}},
    {"AuTagForAuHook", "Media:VST-A,VST3-B,AU-C,DX-D", kStereo, 9, {kStereo, false, {"C"}}, {}},
    {"DxTagForDxHook", "Media:VST-A,VST3-B,AU-C,DX-D", kStereo, 1, {kStereo, false, {"D"}}, {}},
    {"NamesAreNotTrimmed", "Media:VST3-A, VST3-B", kStereo, kVst3, {kStereo, false, {"A"}},
     {"Invalid hook config media strings VST3-A, VST3-B, unknown hook format"}},
    {"LaterMediaReplacesEarlier", "Media:VST3-A|Media:VST3-B", kStereo, kVst3, {kStereo, false, {"B"}}, {}},
    {"EmptyMediaReportedClearsAndGoesOn", "Media:VST3-A|Media: |FixedChannelConfig:mono", kUndecided, kVst3,
     {kMono, true, {}}, {"Invalid hook config media strings "}},
    {"MessagesInOrderThenFallback", "Media:|Media:xx-A|CoreConfig:c", kUndecided, kVst3, {kStereo, false, {}},
     {"Invalid hook config media strings ", "Invalid hook config media strings xx-A, unknown hook format",
      kFallback}},
    {"CoreConfigAccepted", "CoreConfig:anything at all|FixedChannelConfig:stereo", kUndecided, kVst3,
     {kStereo, true, {}}, {}},
    {"UnknownKeyReportedTrimmedAndStops", " Bogus :1|FixedChannelConfig:mono", kUndecided, kVst3,
     {kUndecided, false, {}}, {"Invalid hook config string Bogus"}},
    {"ThreePartsStops", "CoreConfig:a:b|FixedChannelConfig:mono", kUndecided, kVst3, {kUndecided, false, {}},
     {"Invalid hook config string CoreConfig:a:b"}},
    {"TrailingBarStopsWithoutFallback", "Media:VST3-A|", kUndecided, kVst3, {kUndecided, false, {"A"}},
     {"Invalid hook config string "}},
};

// Compares field by field so that a failure names the field that differs.
void ExpectConfig(const HookInstanceConfig& actual, const HookInstanceConfig& expected)
{
    EXPECT_EQ(actual.channelFormat, expected.channelFormat);
    EXPECT_EQ(actual.fixedChannelConfig, expected.fixedChannelConfig);
    EXPECT_EQ(actual.media, expected.media);
}

class InstanceConfigParse : public testing::TestWithParam<InstanceCase> {};

TEST_P(InstanceConfigParse, GivesFieldsAndMessages)
{
    const InstanceCase& c = GetParam();
    const WithMessages<HookInstanceConfig> result = ParseHookInstanceConfig(c.text, c.startChannelFormat, c.pluginFormat);
    ExpectConfig(result.value, c.expected);
    EXPECT_EQ(result.messages, c.messages);
}

TEST_P(InstanceConfigParse, ShowsEachMessageInAFatalErrorBox)
{
    const InstanceCase& c = GetParam();
    HookInstanceConfig config;
    const Messages shown = FatalErrorBoxesShownBy(
        [&] { config = ParseHookInstanceConfigShowingErrors(c.text, c.startChannelFormat, c.pluginFormat); });
    ExpectConfig(config, c.expected);
    EXPECT_EQ(shown, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, InstanceConfigParse, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
