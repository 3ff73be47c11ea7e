/*
 * Checks the functions that cut, replace and split byte strings. Mid, Left, Right and Split run
 * over tables inside one test, while ReplaceAll has parameterised cases. Much of the data sits at
 * the edges: empty text, positions at or past the end, and counts larger than the text.
 */
#include "util/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct MidCase {
    std::string text;
    uint32_t position;
    std::optional<uint32_t> count;
    std::string expected;
};

TEST(Mid, ClipsAtTheEnd)
{
    // A start at or past the end gives an empty string, where std::string::substr would throw for
    // position 7. The row with two 0xFFFFFFFF values guards the end computation: added in 32 bits
    // they wrap to 0xFFFFFFFE.
    const MidCase cases[] = {{"abcdef", 2, std::nullopt, "cdef"},
                             {"abcdef", 2, 3u, "cde"},
                             {"abcdef", 4, 100u, "ef"},
                             {"abcdef", 0, 0u, ""},
                             {"abcdef", 6, std::nullopt, ""},
                             {"abcdef", 7, 1u, ""},
                             {"abcdef", 0xFFFFFFFFu, 0xFFFFFFFFu, ""},
                             {"", 0, std::nullopt, ""},
                             {"a\0b"s, 1, std::nullopt, "\0b"s}};
    for (const MidCase& c : cases)
        EXPECT_EQ(Util::Mid(c.text, c.position, c.count), c.expected) << c.text << " @" << c.position;
}

struct EndsCase {
    std::string text;
    size_t n;
    std::string left;
    std::string right;
};

TEST(LeftRight, TakeAtMostNBytes)
{
    // For "abc" and 10, an unclipped size - n would wrap to a huge start offset in Right.
    const EndsCase cases[] = {{"abcdef", 2, "ab", "ef"},
                              {"abcdef", 0, "", ""},
                              {"abcdef", 6, "abcdef", "abcdef"},
                              {"abc", 10, "abc", "abc"},
                              {"", 3, "", ""}};
    for (const EndsCase& c : cases) {
        EXPECT_EQ(Util::Left(c.text, c.n), c.left) << c.text << " " << c.n;
        EXPECT_EQ(Util::Right(c.text, c.n), c.right) << c.text << " " << c.n;
    }
}

struct ReplaceCase {
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
};

class ReplaceAllTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesWithoutOverlapOrRescan)
{
    EXPECT_EQ(Util::ReplaceAll(GetParam().text, GetParam().pattern, GetParam().replacement), GetParam().expected);
}

// The search goes on behind each match: "aaa" gives "b" for the first two bytes and keeps the last
// "a". Inserted text is not searched again, or replacing "b" by "bb" would never end. An empty
// pattern leaves the text as it is.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest,
    testing::Values(ReplaceCase{"aaaa", "aa", "b", "bb"},
                    ReplaceCase{"aaa", "aa", "b", "ba"},
                    ReplaceCase{"10, 2, 0, 7", ", ", ".", "10.2.0.7"},
                    ReplaceCase{"abc", "b", "bb", "abbc"},
                    ReplaceCase{"abab", "ab", "", ""},
                    ReplaceCase{"", "a", "b", ""},
                    ReplaceCase{"abc", "", "x", "abc"},
                    ReplaceCase{"abc", "abcd", "x", "abc"},
                    ReplaceCase{"xyz", "q", "r", "xyz"},
                    // The pattern test reads both sides as C strings.
                    ReplaceCase{"a\0c-a\0d"s, "a\0z"s, "#", "#-#"}));

struct SplitCase {
    std::string text;
    std::vector<std::string> parts;
};

TEST(Split, KeepsEmptyParts)
{
    // Empty text gives no parts at all, not one empty part. Otherwise there is one part more than
    // there are separators, so ";a;;" gives four.
    const SplitCase cases[] = {{"", {}},
                               {"a", {"a"}},
                               {"a;b;c", {"a", "b", "c"}},
                               {";", {"", ""}},
                               {";a;;", {"", "a", "", ""}}};
    for (const SplitCase& c : cases)
        EXPECT_EQ(Util::Split(c.text, ';'), c.parts) << c.text;
}

}  // namespace
