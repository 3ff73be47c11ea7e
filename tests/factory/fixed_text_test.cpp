/*
 * Checks CopyCutText on a 64-byte field: at most 63 bytes are kept, a UTF-8 character that would
 * straddle the cut is dropped whole, and the rest of the field becomes zero.
 */
#include "entry/fixed_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CutCase
{
    std::string text;
    std::string expected;
};

TEST(FixedText, CutsToFieldNeverInsideAUtf8SequenceAndZeroFills)
{
    const std::string euro = "\xE2\x82\xAC";
    const CutCase cases[] = {
        {"", ""},
        {std::string(63, 'a'), std::string(63, 'a')},
        {std::string(64, 'a'), std::string(63, 'a')},
        // A three-byte character across the cut goes entirely.
        {std::string(61, 'a') + euro, std::string(61, 'a')},
        {std::string(62, 'a') + euro, std::string(62, 'a')},
        {std::string(60, 'a') + euro + "b", std::string(60, 'a') + euro},
        // A NUL ends the text, as in the core's fixed fields.
        {std::string("abc\0def", 7), "abc"},
    };
    for (const CutCase& c : cases) {
        char field[64];
        // Filling the field with a non-zero byte first makes the tail check below prove that the
        // copy wrote those zeros itself.
        std::memset(field, 0x7F, sizeof(field));
        CopyCutText(field, c.text);
        EXPECT_EQ(std::string(field), c.expected);
        for (size_t i = c.expected.size(); i < sizeof(field); ++i)
            ASSERT_EQ(field[i], '\0') << "byte " << i << " of \"" << c.expected << "\"";
    }
}

}  // namespace
