/*
 * Reads a plain-text note list, one note per line with start, duration, key and velocity.
 * ParseNotes cuts the text into lines, drops comments and blank lines, splits the rest into fields
 * and checks each field with its own parser. The first bad field or field count ends the parse
 * with a message naming the line. Notes keep the order of the text; nothing is sorted.
 */
#include "notes_text.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "number_text.h"

namespace HostTool {
namespace {

// The views point into the line's text, so they hold only as long as that does. Runs of blanks
// count as one separator, and a blank line gives no fields.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t position = 0;
    while (true) {
        position = line.find_first_not_of(" \t", position);
        if (position == std::string_view::npos)
            return fields;
        const size_t end = line.find_first_of(" \t", position);
        // For the last field end is npos; substr cuts the length to what is there, and the next
        // search then finds nothing and returns.
        fields.push_back(line.substr(position, end - position));
        position = end;
    }
}

std::optional<double> ParseVelocity(std::string_view text)
{
    // The point decides the scale: "1.0" is full velocity, while "1" is 1 / 127, about 0.008. Zero
    // is refused in both forms.
    if (text.find('.') != std::string_view::npos) {
        const std::optional<double> fraction = ParseNumber(text);
        if (fraction && *fraction > 0 && *fraction <= 1)
            return fraction;
        return std::nullopt;
    }
    if (const std::optional<long long> midi = ParseInteger(text, 1, 127))
        return static_cast<double>(*midi) / 127.0;
    return std::nullopt;
}

// A comment starts with '#' at the start of a line or after a blank; inside a word it is a sharp.
std::string_view WithoutComment(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

}  // namespace

std::optional<int> ParseKey(std::string_view text)
{
    // Plain numbers are tried first, so "60" is taken as it stands and never reaches the note
    // names.
    if (const std::optional<long long> number = ParseInteger(text, 0, 127))
        return static_cast<int>(*number);
    if (text.empty())
        return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    text.remove_prefix(1);
    // The letter is already taken, so a "b" here can only mean flat: "b3" is 59 and "bb3" is 58.
    // The sign must be lower case, although the letter may be either.
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    const std::optional<long long> octave = ParseInteger(text, -1, 9);
    if (!octave)
        return std::nullopt;
    // C4 gives (4 + 1) * 12 + 0 = 60 and A#3 gives 4 * 12 + 10 = 58. The range check is still
    // needed, as G9 is 127 but G#9 would be 128 and Cb-1 would be -1.
    const long long key = (*octave + 1) * 12 + semitone;
    if (key < 0 || key > 127)
        return std::nullopt;
    return static_cast<int>(key);
}

Parsed<std::vector<Note>> ParseNotes(std::string_view text)
{
    using Result = Parsed<std::vector<Note>>;
    std::vector<Note> notes;
    int lineNumber = 0;
    size_t position = 0;
    // With <= the empty rest after a final line break is visited as one more blank line and
    // skipped. Empty text thus succeeds with no notes.
    while (position <= text.size()) {
        const size_t end = std::min(text.find('\n', position), text.size());
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // place in the text.
        ++lineNumber;
        line = WithoutComment(line);
        const std::vector<std::string_view> fields = Fields(Trim(line));
        if (fields.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (fields.size() != 4)
            return Result::Failure(where + "expected 4 fields (start duration key velocity), found " +
                                   std::to_string(fields.size()));
        Note note;
        const std::optional<double> start = ParseNumber(fields[0]);
        if (!start || *start < 0)
            return Result::Failure(where + "the start time '" + std::string(fields[0]) + "' is not a time >= 0");
        const std::optional<double> duration = ParseNumber(fields[1]);
        if (!duration || *duration <= 0)
            return Result::Failure(where + "the duration '" + std::string(fields[1]) + "' is not a time > 0");
        const std::optional<int> key = ParseKey(fields[2]);
        if (!key)
            return Result::Failure(where + "the key '" + std::string(fields[2]) +
                                   "' is neither 0..127 nor a note name such as C4 or A#3");
        const std::optional<double> velocity = ParseVelocity(fields[3]);
        if (!velocity)
            return Result::Failure(where + "the velocity '" + std::string(fields[3]) +
                                   "' is neither 1..127 nor a fraction in (0, 1]");
        notes.push_back({*start, *duration, *key, *velocity});
    }
    return Result::Success(std::move(notes));
}

}  // namespace HostTool
