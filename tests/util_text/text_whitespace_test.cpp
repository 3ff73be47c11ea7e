#include "util/text.h"

#include <gtest/gtest.h>

namespace {

struct WhitespaceCase {
    std::string text;
    std::string trimmed;
    std::string simplified;
};

class WhitespaceTest : public testing::TestWithParam<WhitespaceCase> {};

TEST_P(WhitespaceTest, Trim) { EXPECT_EQ(Util::Trim(GetParam().text), GetParam().trimmed); }

TEST_P(WhitespaceTest, SimplifyWhitespace)
{
    EXPECT_EQ(Util::SimplifyWhitespace(GetParam().text), GetParam().simplified);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhitespaceTest,
    testing::Values(WhitespaceCase{"", "", ""},
                    WhitespaceCase{"a  b", "a  b", "a b"},
                    WhitespaceCase{" \t \t ", "", ""},
                    WhitespaceCase{"  one\t   two  ", "one\t   two", "one two"},
                    WhitespaceCase{"\x0B\x0C\r\nx\n", "x", "x"},
                    // A stray 0xA0 byte (legacy no-break space) is white space.
                    WhitespaceCase{"abc\xA0", "abc", "abc"},
                    WhitespaceCase{"\xA0x\xA0\xA0y", "x\xA0\xA0y", "x y"},
                    // The UTF-8 no-break space goes as a whole.
                    WhitespaceCase{"\xC2\xA0word\xC2\xA0", "word", "word"},
                    WhitespaceCase{"a\xC2\xA0\xC2\xA0" "b", "a\xC2\xA0\xC2\xA0" "b", "a b"},
                    // "à" (C3 A0) and Cyrillic "Р" (D0 A0) end in 0xA0 but are characters.
                    WhitespaceCase{" voil\xC3\xA0 ", "voil\xC3\xA0", "voil\xC3\xA0"},
                    WhitespaceCase{"\xD0\xA0 \xD0\xA0", "\xD0\xA0 \xD0\xA0", "\xD0\xA0 \xD0\xA0"},
                    // A lead byte without its continuation stays as it is; the 0xA0 after it
                    // breaks no character because there is none.
                    WhitespaceCase{"x\xE2\xA0", "x\xE2", "x\xE2"}));

struct LowerCase {
    std::string text;
    std::string expected;
};

TEST(ToLowerAscii, FoldsOnlyAsciiLetters)
{
    const LowerCase cases[] = {{"", ""},
                               {"VST3 Host", "vst3 host"},
                               {"@[`{AZaz", "@[`{azaz"},
                               {"\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"},
                               {std::string("A\0B", 3), std::string("a\0b", 3)}};
    for (const LowerCase& c : cases)
        EXPECT_EQ(Util::ToLowerAscii(c.text), c.expected) << c.text;
}

}  // namespace
