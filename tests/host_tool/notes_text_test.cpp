// Notes written as text: keys by number or name, velocities as MIDI numbers or fractions,
// comments, and every malformed line refused with its number.
#include <gtest/gtest.h>

#include "notes_text.h"

using namespace HostTool;

namespace {

TEST(NotesText, ReadsKeysByNumberAndName)
{
    struct Case {
        const char* text;
        // Empty means that ParseKey has to refuse the text.
        std::optional<int> key;
    };
    // C4 is 60, so a key is 12 * (octave + 1) plus its semitone: G9 is 12 * 10 + 7 = 127.
    // Accidentals may cross an octave, as B#3 = 59 + 1 = 60 does, and the range counts after them:
    // Cb-1 would be -1 and G#9 would be 128, both refused.
    const Case cases[] = {
        {"60", 60},   {"0", 0},      {"127", 127},  {"C4", 60},     {"c4", 60},   {"A4", 69},
        {"A#3", 58},  {"Bb3", 58},   {"C-1", 0},    {"G9", 127},    {"B#3", 60},  {"E#4", 65},
        {"128", {}},  {"-1", {}},    {"Cb-1", {}},  {"G#9", {}},    {"H4", {}},   {"C", {}},
        {"C#", {}},   {"C10", {}},   {"", {}},      {"4C", {}},     {"C 4", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseKey(c.text), c.key) << c.text;
}

TEST(NotesText, ReadsLinesWithCommentsAndBlankLines)
{
    // Mixes both line endings, a tab, leading blanks and a last line without a line break. A #
    // begins a comment at the start of a line or after a blank, so the one in A#3 stays part of
    // the key.
    const Parsed<std::vector<Note>> notes = ParseNotes(
        "# a phrase\r\n"
        "0 0.5 C4 100\r\n"
        "\n"
        "  0.5\t1 64 0.5   # a fraction velocity\n"
        "1.5 0.25 A#3 127 # a sharp inside a word, a comment after a blank");
    ASSERT_TRUE(notes.ok()) << notes.error;
    ASSERT_EQ(notes.value->size(), 3u);
    // A velocity of 100 is a MIDI number and becomes 100 / 127, while 0.5 is taken as a fraction
    // as it stands; 127 gives 1.0.
    const Note expected[] = {{0, 0.5, 60, 100 / 127.0}, {0.5, 1, 64, 0.5}, {1.5, 0.25, 58, 1.0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ((*notes.value)[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ((*notes.value)[i].duration, expected[i].duration) << i;
        EXPECT_EQ((*notes.value)[i].key, expected[i].key) << i;
        EXPECT_DOUBLE_EQ((*notes.value)[i].velocity, expected[i].velocity) << i;
    }
}

// Text with nothing but comments and blank lines is a success with an empty list, not an error.
TEST(NotesText, AnEmptyTextHasNoNotes)
{
    const Parsed<std::vector<Note>> notes = ParseNotes("# nothing\n\n");
    ASSERT_TRUE(notes.ok());
    EXPECT_TRUE(notes.value->empty());
}

TEST(NotesText, RefusesMalformedLinesNamingThem)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"0 1 60", "line 1: expected 4 fields"},
        {"0 1 60 100 5", "line 1: expected 4 fields"},
        {"# ok\n0 1 60 100\nx 1 60 100", "line 3: the start time 'x'"},
        {"-1 1 60 100", "line 1: the start time '-1'"},
        {"0 0 60 100", "line 1: the duration '0'"},
        {"0 -2 60 100", "line 1: the duration '-2'"},
        {"0 1 X4 100", "line 1: the key 'X4'"},
        {"0 1 60 0", "line 1: the velocity '0'"},
        {"0 1 60 128", "line 1: the velocity '128'"},
        {"0 1 60 1.5", "line 1: the velocity '1.5'"},
        {"0 1 60 0.0", "line 1: the velocity '0.0'"},
        {"0 1e999 60 100", "line 1: the duration"},
        {"0 0x10 60 100", "line 1: the duration"},
    };
    for (const Case& c : cases) {
        const Parsed<std::vector<Note>> notes = ParseNotes(c.text);
        EXPECT_FALSE(notes.ok()) << c.text;
        // Searching backwards from position 0 can match only at the start, so the reason must open
        // the message while more may follow it.
        EXPECT_EQ(notes.error.rfind(c.reason, 0), 0u) << c.text << ": " << notes.error;
    }
}

}  // namespace
