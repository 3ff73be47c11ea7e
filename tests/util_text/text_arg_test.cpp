/*
 * Checks that Util::Arg fills one placeholder per call, the first occurrence of the lowest number,
 * and appends the argument if there is none.
 */
#include "util/text.h"

#include <gtest/gtest.h>

namespace {

struct ArgCase {
    std::string templ;
    std::string arg;
    std::string expected;
};

class ArgTest : public testing::TestWithParam<ArgCase> {};

TEST_P(ArgTest, FillsLowestPlaceholderOrAppends)
{
    EXPECT_EQ(Util::Arg(GetParam().templ, GetParam().arg), GetParam().expected);
}

// A placeholder is '%' and a single digit, 0 included: "%12" is "%1" followed by a 2.
INSTANTIATE_TEST_SUITE_P(Cases, ArgTest,
    testing::Values(ArgCase{"[0x%1]", "2", "[0x2]"},
                    ArgCase{"%2 %1", "a", "%2 a"},
                    ArgCase{"abc", "x", "abcx"},
                    ArgCase{"", "x", "x"},
                    ArgCase{"%", "x", "%x"},
                    ArgCase{"a%1b%1", "X", "aXb%1"},
                    ArgCase{"%12", "a", "a2"},
                    ArgCase{"%9 %0", "z", "%9 z"},
                    ArgCase{"%a %3", "q", "%a q"},
                    ArgCase{"100%", "!", "100%!"},
                    ArgCase{"%1", "%1", "%1"}));

TEST(Arg, RepeatedCallsFillPlaceholdersInDigitOrder)
{
    // The steps are "%3-a-%2-%1", "%3-a-%2-b", "%3-a-c-b" and "d-a-c-b": the second %1 is used up
    // before %2.
    std::string text = "%3-%1-%2-%1";
    for (const char* arg : {"a", "b", "c", "d"})
        text = Util::Arg(text, arg);
    EXPECT_EQ(text, "d-a-c-b");
}

}  // namespace
