/*
 * Checks two functions that shorten text: TruncateUtf8, which limits the byte length in place
 * without leaving half a character, and LongestLine, which picks one line of at most 128 bytes.
 * The cases lie around the limits, where a character or line just fits or just does not.
 */
#include "util/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct TruncateCase {
    // Becomes part of the gtest test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string text;
    size_t maxBytes;
    std::string expected;
};

class TruncateUtf8Test : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateUtf8Test, CutsWithoutLeavingAPartialCharacter)
{
    std::string text = GetParam().text;
    Util::TruncateUtf8(text, GetParam().maxBytes);
    EXPECT_EQ(text, GetParam().expected);
}

const std::string kAscii100(100, 'a');
// 62 fillers put the lead byte C3 at index 62 and A9 at index 63, so a cut to 63 bytes splits the
// character.
const std::string kTwoByteAcross63 = std::string(62, 'x') + "\xC3\xA9" + "tail";

// The bytes of a split character become NULs and are not removed: "ab" and E2 82 AC cut to 4 bytes
// leave "ab" and two NULs. Text within the limit is not touched, even if it ends in half a
// character.
INSTANTIATE_TEST_SUITE_P(Cases, TruncateUtf8Test,
    testing::Values(
        TruncateCase{"Ascii100To63", kAscii100, 63, std::string(63, 'a')},
        TruncateCase{"TwoByteSplitAt63", kTwoByteAcross63, 63, std::string(62, 'x') + "\0"s},
        TruncateCase{"TwoByteKeptWhole", kTwoByteAcross63, 64, std::string(62, 'x') + "\xC3\xA9"},
        TruncateCase{"ShortTextUntouched", "\xC3", 5, "\xC3"},
        TruncateCase{"ExactLengthUntouched", "ab\xE2\x82", 4, "ab\xE2\x82"},
        TruncateCase{"ThreeByteCutAfterTwo", "ab\xE2\x82\xAC!", 4, "ab\0\0"s},
        TruncateCase{"ThreeByteCutAfterOne", "ab\xE2\x82\xAC!", 3, "ab\0"s},
        TruncateCase{"FourByteCutAfterThree", "\xF0\x9F\x8E\xB5z", 3, "\0\0\0"s},
        TruncateCase{"CompleteCharacterAtEnd", "\xE2\x82\xAC" "abc", 3, "\xE2\x82\xAC"},
        TruncateCase{"NoLeadByteFound", "\x80\x80\x80\x80", 2, "\x80\x80"},
        TruncateCase{"ToZero", "abc", 0, ""},
        // 0xFF has eight leading ones but counts as a 7-byte lead, which fits exactly here.
        TruncateCase{"AllOnesLeadCountsSeven", "a\xFF\x80\x80\x80\x80\x80\x80\x80", 8, "a\xFF\x80\x80\x80\x80\x80\x80"},
        TruncateCase{"SevenByteLeadCut", "a\xFE\x80\x80\x80\x80\x80\x80", 7, "a\0\0\0\0\0\0"s}),
    [](const testing::TestParamInfo<TruncateCase>& info) { return info.param.name; });

TEST(TruncateUtf8, KeepsByteLengthSoCStringReadersSeeTheCut)
{
    std::string text = kTwoByteAcross63;
    Util::TruncateUtf8(text, 63);
    EXPECT_EQ(text.size(), 63u);
    // c_str() ends at the NUL at index 62, so the half character is invisible here.
    EXPECT_EQ(std::string(text.c_str()), std::string(62, 'x'));
}

struct LongestLineCase {
    std::string text;
    std::string expected;
};

TEST(LongestLine, PicksFirstLongestLineUpTo128Bytes)
{
    const std::string line128(128, 'm');
    const std::string line129(129, 'l');
    const std::string line200 = std::string(128, 'p') + std::string(72, 'q');
    // Among lines of equal length the first wins, and a '\r' counts as a byte: "x\r" ties with
    // "yz". A line over 128 bytes loses to a shorter one that fits; if none fits, the first 128
    // bytes of the text are taken. Bytes after a NUL are ignored.
    const LongestLineCase cases[] = {{"ab\nabcd\nwxyz", "abcd"},
                                     {line200, line200.substr(0, 128)},
                                     {"", ""},
                                     {"\n\n", ""},
                                     {"\nabc", "abc"},
                                     {"x\r\nyz", "x\r"},
                                     {line129 + "\nab", "ab"},
                                     {"ab\n" + line128 + "\n" + std::string(128, 'n'), line128},
                                     {line129 + "\n" + line200, line129.substr(0, 128)},
                                     {"short\0a much longer hidden line"s, "short"}};
    for (const LongestLineCase& c : cases)
        EXPECT_EQ(Util::LongestLine(c.text), c.expected) << c.text;
}

}  // namespace
