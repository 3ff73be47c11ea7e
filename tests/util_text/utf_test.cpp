/*
 * Checks the UTF-8 and UTF-16 conversions against fixed pairs in both directions, then at the
 * edges: empty, null, malformed and NUL-holding input. Malformed input is checked only by what
 * must survive around it, so the number of replacement characters stays open.
 */
#include "util/utf.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct RoundTripCase {
    std::string utf8;
    std::wstring utf16;
};

TEST(Utf, ConvertsBothWays)
{
    const RoundTripCase cases[] = {{"plain", L"plain"},
                                   {"\xC3\xA4\xC3\xB6\xC3\xBC", L"\u00E4\u00F6\u00FC"},
                                   {"\xE2\x82\xAC 5", L"\u20AC 5"},
                                   {"\xF0\x9F\x8E\xB5", L"\U0001F3B5"},
                                   {"C:\\Programme\\\xD0\xA0", L"C:\\Programme\\\u0420"}};
    for (const RoundTripCase& c : cases) {
        const std::wstring wide = Util::ToUtf16(c.utf8);
        EXPECT_EQ(wide, c.utf16) << c.utf8;
        // wcslen stops at the first NUL, so equality shows that no terminator was counted into the
        // string's size.
        EXPECT_EQ(wcslen(wide.c_str()), c.utf16.size()) << c.utf8;
        EXPECT_EQ(Util::ToUtf8(c.utf16.c_str()), c.utf8);
    }
}

TEST(Utf, EmptyAndNullGiveEmptyResults)
{
    const std::wstring wide = Util::ToUtf16("");
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(wide.c_str()[0], L'\0');
    EXPECT_EQ(Util::ToUtf8(nullptr), "");
    EXPECT_EQ(Util::ToUtf8(L""), "");
}

TEST(Utf, InvalidInputIsReplacedNotRefused)
{
    const std::wstring wide = Util::ToUtf16("a\xFF" "b\xC3");
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.front(), L'a');
    EXPECT_NE(wide.find(L'b'), std::wstring::npos);
    EXPECT_NE(wide.find(L'\uFFFD'), std::wstring::npos);

    // 0xD800 needs a low surrogate after it and gets y; more than two bytes prove something was
    // written in its place.
    const wchar_t loneSurrogate[] = {L'x', 0xD800, L'y', 0};
    const std::string narrow = Util::ToUtf8(loneSurrogate);
    EXPECT_EQ(narrow.front(), 'x');
    EXPECT_EQ(narrow.back(), 'y');
    EXPECT_GT(narrow.size(), 2u);
}

TEST(Utf, ToUtf16KeepsEmbeddedNulAndToUtf8StopsAtIt)
{
    EXPECT_EQ(Util::ToUtf16("a\0b"s), L"a\0b"s);
    EXPECT_EQ(Util::ToUtf8(L"a\0b"), "a");
}

}  // namespace
