/*
 * Runs one table of hook config strings through ExtractCoreConfig, which returns a value with its
 * messages, and through the variant that shows each message in a box. Both must give the same
 * value and the same messages in the same order. A missing token gives an empty string, while
 * nullopt marks a failure: a final value over 1023 bytes or a malformed token.
 */
#include <gtest/gtest.h>

#include "fatal_error_boxes.h"
#include "hook/hook_config.h"

namespace {

using Messages = std::vector<std::string>;

struct CoreConfigCase {
    const char* name;
    std::string text;
    std::optional<std::string> coreConfig;
    Messages messages;
};

// gtest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes.
void PrintTo(const CoreConfigCase& c, std::ostream* os) { *os << c.name; }


// These stand before kCases because objects in one file are initialised in order and the table
// copies them.
const std::string k1023(1023, 'c');
const std::string k1024(1024, 'c');

// Each token between bars must split at its colons into exactly two parts: "CoreConfig:a:b" has
// three, and "CoreConfig:x|" ends in an empty token with no colon, so both fail.
const CoreConfigCase kCases[] = {
    {"NoTokens", "", "", {}},
    {"NoCoreConfigToken", "FixedChannelConfig:mono|Media:VST3-A", "", {}},
    {"EmptyValue", "CoreConfig:", "", {}},
    {"OtherValuesNotExamined", "FixedChannelConfig:quad|Bogus:1|Media:|CoreConfig:abc", "abc", {}},
    {"KeyInAnyCaseAndTrimmed", " coreCONFIG \t:  spaced value \r\n", "spaced value", {}},
    {"LaterTokenReplacesEarlier", "CoreConfig:first|CoreConfig:second", "second", {}},
    {"Fits1023Bytes", "CoreConfig:" + k1023, k1023, {}},
    {"TrimmedBeforeMeasuring", "CoreConfig:  " + k1023 + "\xA0", k1023, {}},
    {"TooLong1024Bytes", "CoreConfig:" + k1024, std::nullopt, {"Core config string too long: " + k1024}},
    {"LengthCheckedOnFinalValue", "CoreConfig:" + k1024 + "|CoreConfig:short", "short", {}},
    {"ThreeParts", "CoreConfig:a:b", std::nullopt, {"Invalid hook config string CoreConfig:a:b"}},
    {"NoColonReportsWholeToken", "FixedChannelConfig:mono| NoColon |CoreConfig:x", std::nullopt,
     {"Invalid hook config string  NoColon "}},
    {"TrailingBar", "CoreConfig:x|", std::nullopt, {"Invalid hook config string "}},
    {"EmptyTokenInside", "CoreConfig:x||Media:VST3-A", std::nullopt, {"Invalid hook config string "}},
    {"LoneBar", "|", std::nullopt, {"Invalid hook config string "}},
};

class CoreConfigExtraction : public testing::TestWithParam<CoreConfigCase> {};

TEST_P(CoreConfigExtraction, GivesValueAndMessages)
{
    const CoreConfigCase& c = GetParam();
    const WithMessages<std::optional<std::string>> result = ExtractCoreConfig(c.text);
    EXPECT_EQ(result.value, c.coreConfig);
    EXPECT_EQ(result.messages, c.messages);
}

TEST_P(CoreConfigExtraction, ShowsEachMessageInAFatalErrorBox)
{
    const CoreConfigCase& c = GetParam();
    std::optional<std::string> coreConfig;
    const Messages shown = FatalErrorBoxesShownBy([&] { coreConfig = ExtractCoreConfigShowingErrors(c.text); });
    EXPECT_EQ(coreConfig, c.coreConfig);
    EXPECT_EQ(shown, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreConfigExtraction, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
