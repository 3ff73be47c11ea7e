/*
 * Checks prefix, suffix and equality tests on strings, with and without embedded NUL bytes. One
 * table of affix cases feeds both the StartsWith and the EndsWith test, while Equals walks a table
 * of its own.
 */
#include "util/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct AffixCase {
    std::string text;
    std::string affix;
    bool startsWith;
    bool startsWithIgnoringCase;
    bool endsWith;
};

class AffixTest : public testing::TestWithParam<AffixCase> {};

TEST_P(AffixTest, StartsWith)
{
    EXPECT_EQ(Util::StartsWith(GetParam().text, GetParam().affix), GetParam().startsWith);
    // The third argument turns case sensitivity off: "VST" then matches the start of "vst3 host".
    EXPECT_EQ(Util::StartsWith(GetParam().text, GetParam().affix, false), GetParam().startsWithIgnoringCase);
}

TEST_P(AffixTest, EndsWith) { EXPECT_EQ(Util::EndsWith(GetParam().text, GetParam().affix), GetParam().endsWith); }

// The s suffix keeps the bytes after a NUL in the literal. The last row differs between the two
// ends: as C strings both sides are empty, so the start matches. The suffix is placed by full byte
// length, though, so the two bytes of "\0q" are held against "bc", which is not empty.
INSTANTIATE_TEST_SUITE_P(Cases, AffixTest,
    testing::Values(AffixCase{"vst3 host", "VST", false, true, false},
                    AffixCase{"vst3 host", "vst", true, true, false},
                    AffixCase{"vst3 host", "HOST", false, false, false},
                    AffixCase{"vst3 host", "host", false, false, true},
                    AffixCase{"ab", "abc", false, false, false},
                    AffixCase{"", "", true, true, true},
                    AffixCase{"abc", "", true, true, true},
                    AffixCase{"same", "same", true, true, true},
                    // Both sides are read as C strings: bytes after a NUL do not count.
                    AffixCase{"ab\0xy"s, "ab\0zz"s, true, true, true},
                    AffixCase{"ab\0"s, "abc"s, false, false, false},
                    AffixCase{"xxab\0"s, "ab\0"s, false, false, true},
                    AffixCase{"\0abc"s, "\0q"s, true, true, false}));

struct EqualsCase {
    std::string a;
    std::string b;
    bool equal;
};

TEST(Equals, ComparesUpToFirstNul)
{
    const EqualsCase cases[] = {{"", "", true},
                                {"abc", "abc", true},
                                {"abc", "abd", false},
                                {"abc", "ab", false},
                                {"Abc", "abc", false},
                                {"ab\0c"s, "ab\0d"s, true},
                                {"ab\0c"s, "ab", true},
                                {"ab\0c"s, "abc", false}};
    for (const EqualsCase& c : cases) {
        EXPECT_EQ(Util::Equals(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // The swapped call shows that the order of the arguments does not matter, which counts
        // most where one text is a prefix of the other, such as "abc" and "ab".
        EXPECT_EQ(Util::Equals(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
