/*
 * Byte-string helpers that share no state; apart from TruncateUtf8, which edits in place, they
 * leave their input alone. Trim and SimplifyWhitespace walk the text through UnitAt, which steps
 * over whole UTF-8 characters where it finds them. The comparisons and ReplaceAll go through
 * SameAsCStrings, so bytes after a NUL do not count there, whereas Split and Mid treat a NUL as an
 * ordinary byte.
 */
#include "util/text.h"

#include <algorithm>

namespace Util {

namespace {

// The part of a byte string that C-string readers see.
std::string_view UpToNul(std::string_view text)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

bool SameAsCStrings(std::string_view a, std::string_view b)
{
    return UpToNul(a) == UpToNul(b);
}

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at pos, or 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 lie beyond the Unicode
    // range, so none of them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // The size test must come before the loop, which reads up to pos + length.
    if (length == 0 || pos + length > text.size())
        return 0;
    for (size_t i = pos + 1; i < pos + length; ++i)
        if (!IsContinuationByte(static_cast<unsigned char>(text[i])))
            return 0;
    return length;
}

// One unit of text for the white-space scans: a whole UTF-8 character where the bytes form one,
// else a single byte. A 0xA0 byte inside a character (as in "à" or Cyrillic "Р") is part of that
// character, not white space; cutting it out would leave a broken sequence behind.
struct TextUnit {
    size_t length;
    bool white;
};

// pos must lie inside the text. The length is at least 1, so the scans always move forward.
TextUnit UnitAt(std::string_view text, size_t pos)
{
    if (const size_t length = Utf8SequenceLength(text, pos); length != 0) {
        const bool noBreakSpace = length == 2 && static_cast<unsigned char>(text[pos]) == 0xC2 &&
                                  static_cast<unsigned char>(text[pos + 1]) == 0xA0;
        return {length, noBreakSpace};
    }
    const auto byte = static_cast<unsigned char>(text[pos]);
    return {1, (byte >= 0x09 && byte <= 0x0D) || byte == 0x20 || byte == 0xA0};
}

}  // namespace

std::string Arg(std::string_view templ, std::string_view arg)
{
    size_t found = std::string_view::npos;
    for (size_t i = 0; i + 1 < templ.size(); ++i) {
        const char digit = templ[i + 1];
        // The strict comparison keeps the leftmost of equal digits. In "%2 of %1" the "%1" wins,
        // so the argument "5" gives "%2 of 5" and a further call fills "%2".
        if (templ[i] == '%' && digit >= '0' && digit <= '9' && (found == std::string_view::npos || digit < templ[found + 1]))
            found = i;
    }
    std::string result(templ);
    if (found == std::string_view::npos)
        result.append(arg);
    else
        result.replace(found, 2, arg);
    return result;
}

std::string Trim(std::string_view text)
{
    // begin is the first byte that is not white and end lies just past the last such unit: " a b "
    // gives 1 and 4, hence "a b". The scan runs forward to the end because a final 0xA0 can be
    // judged only by knowing where its character starts.
    size_t begin = std::string_view::npos;
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        const TextUnit unit = UnitAt(text, pos);
        if (!unit.white) {
            if (begin == std::string_view::npos)
                begin = pos;
            end = pos + unit.length;
        }
        pos += unit.length;
    }
    if (begin == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, end - begin));
}

std::string SimplifyWhitespace(std::string_view text)
{
    std::string result;
    bool pendingSpace = false;
    for (size_t pos = 0; pos < text.size();) {
        const TextUnit unit = UnitAt(text, pos);
        if (unit.white) {
            // The space is owed rather than written: leading white space owes none, and a trailing
            // one is never paid.
            pendingSpace = !result.empty();
        } else {
            if (pendingSpace)
                result.push_back(' ');
            pendingSpace = false;
            result.append(text.substr(pos, unit.length));
        }
        pos += unit.length;
    }
    return result;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    // Bytes of multi-byte UTF-8 characters lie outside A-Z and stay as they are.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool StartsWith(std::string_view text, std::string_view prefix, bool caseSensitive)
{
    // Sizes are compared in full, before the NUL rule applies: "ab" does not start with the four
    // bytes "ab", NUL, "c", although Equals finds the two equal.
    if (text.size() < prefix.size())
        return false;
    const std::string_view head = text.substr(0, prefix.size());
    if (caseSensitive)
        return SameAsCStrings(head, prefix);
    return SameAsCStrings(ToLowerAscii(head), ToLowerAscii(prefix));
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return SameAsCStrings(text.substr(text.size() - suffix.size()), suffix);
}

bool Equals(std::string_view a, std::string_view b)
{
    return SameAsCStrings(a, b);
}

std::string Mid(std::string_view text, uint32_t position, std::optional<uint32_t> count)
{
    // substr throws for a position past the end; a count that is too large it merely shortens.
    if (position >= text.size())
        return {};
    return std::string(text.substr(position, count ? *count : std::string_view::npos));
}

std::string Left(std::string_view text, size_t n)
{
    return std::string(text.substr(0, n));
}

std::string Right(std::string_view text, size_t n)
{
    // The minimum keeps the subtraction from wrapping: the last 5 bytes of "abc" are "abc".
    return std::string(text.substr(text.size() - std::min(n, text.size())));
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    // An empty pattern would match without moving pos, and the loop would never end.
    if (pattern.empty())
        return std::string(text);
    std::string result;
    for (size_t pos = 0; pos < text.size();) {
        // Matches do not overlap and inserted text is not searched again: "aaa" with "aa" replaced
        // by "b" gives "ba".
        if (pos + pattern.size() <= text.size() && SameAsCStrings(text.substr(pos, pattern.size()), pattern)) {
            result.append(replacement);
            pos += pattern.size();
        } else {
            result.push_back(text[pos]);
            ++pos;
        }
    }
    return result;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t start = 0;
    for (size_t pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // The rest after the last separator, empty when the text ends with one: "a,,b," gives "a", "",
    // "b" and "".
    parts.emplace_back(text.substr(start));
    return parts;
}

void TruncateUtf8(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    text.resize(maxBytes);
    // A final ASCII byte means that the cut did not fall inside a character.
    if (maxBytes == 0 || (static_cast<unsigned char>(text.back()) & 0x80) == 0)
        return;
    // Goes back to the nearest lead byte, which may be the last byte itself; if there is none, the
    // cut text stays as it is.
    size_t lead = maxBytes - 1;
    while ((static_cast<unsigned char>(text[lead]) & 0xC0) != 0xC0) {
        if (lead == 0)
            return;
        --lead;
    }
    // The leading one bits of the lead byte give the sequence length: 0xE2 is 11100010, so 3.
    size_t sequenceLength = 0;
    for (unsigned bits = static_cast<unsigned char>(text[lead]); (bits & 0x80) != 0 && sequenceLength < 7; bits <<= 1)
        ++sequenceLength;
    // "a€" is 61 E2 82 AC. Cut to 3 bytes, its lead is at 1 and 1 + 3 exceeds 3, so the bytes at 1
    // and 2 become NUL.
    if (lead + sequenceLength > maxBytes)
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(lead), text.end(), '\0');
}

std::string LongestLine(std::string_view text)
{
    constexpr size_t kMaxLine = 128;
    const std::vector<std::string> lines = Split(UpToNul(text), '\n');
    const std::string* longest = nullptr;
    for (const std::string& line : lines)
        if (!line.empty() && line.size() <= kMaxLine && (!longest || line.size() > longest->size()))
            longest = &line;
    if (longest)
        return *longest;
    // Reached when each line is empty or too long; an empty text has no lines, so front() must not
    // be called.
    return lines.empty() ? std::string() : lines.front().substr(0, kMaxLine);
}

}  // namespace Util
