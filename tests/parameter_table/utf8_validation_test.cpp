/*
 * Runs IsValidUtf8 over a table of named byte strings and compares its answer with the expected
 * one.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "vst3/component/utf8_validation.h"

namespace {

// text is built from a literal and ends at its first zero byte, so a case containing one would
// need an explicit length.
struct Utf8Case {
    const char* what;
    std::string text;
    bool valid;
};

std::ostream& operator<<(std::ostream& out, const Utf8Case& c)
{
    return out << c.what;
}

class Utf8ValidationTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidationTest, AcceptsOnlyWellFormedText)
{
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// The bounds are close: F4 8F BF BF is U+10FFFF, while F4 90 80 80 would be U+110000. ED A0 80
// would be the surrogate U+D800, and C0 AF spells 2F in two bytes where one is enough. The missing
// continuation literal is split because its a would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ValidationTest,
                         testing::Values(Utf8Case{"empty", "", true}, Utf8Case{"ASCII", "-30.00 dB", true},
                                         Utf8Case{"two-byte", "\xC3\xA0", true},
                                         Utf8Case{"three-byte", "\xE2\x82\xAC", true},
                                         Utf8Case{"four-byte", "\xF0\x9F\x8E\xB9", true},
                                         Utf8Case{"largest code point", "\xF4\x8F\xBF\xBF", true},
                                         Utf8Case{"stray continuation", "a\x80", false},
                                         Utf8Case{"truncated sequence", "\xE2\x82", false},
                                         Utf8Case{"missing continuation", "\xC3" "a", false},
                                         Utf8Case{"overlong two-byte", "\xC0\xAF", false},
                                         Utf8Case{"overlong three-byte", "\xE0\x80\xAF", false},
                                         Utf8Case{"overlong four-byte", "\xF0\x80\x80\xAF", false},
                                         Utf8Case{"surrogate", "\xED\xA0\x80", false},
                                         Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", false},
                                         Utf8Case{"Latin-1 byte", "caf\xE9", false},
                                         Utf8Case{"byte FF", "\xFF", false}));

}  // namespace
