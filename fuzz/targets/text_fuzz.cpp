// Text utilities on arbitrary bytes: each operation checked against the rule it promises.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "utf8_reference.h"
#include "util/text.h"

namespace {

// A fixed set, unlike std::isspace, which follows the locale and is undefined for negative char
// values.
bool IsAsciiWhite(char c) { return (c >= 0x09 && c <= 0x0D) || c == ' '; }

// A cut text has exactly maxBytes bytes: a split character is overwritten with NULs, not dropped.
// Bytes 61 C3 A9 cut to 2 become 61 00.
void CheckTruncateUtf8(const std::string& text, size_t maxBytes)
{
    std::string cut = text;
    Util::TruncateUtf8(cut, maxBytes);
    FUZZ_CHECK(cut.size() == std::min(text.size(), maxBytes));
    if (text.size() <= maxBytes) {
        FUZZ_CHECK(cut == text);
        return;
    }
    // The kept bytes are the original ones, then possibly a tail of NULs starting at a lead byte.
    size_t kept = 0;
    while (kept < cut.size() && cut[kept] == text[kept])
        ++kept;
    for (size_t i = kept; i < cut.size(); ++i)
        FUZZ_CHECK(cut[i] == '\0');
    // The first byte replaced must have both top bits set: C3 passes, the continuation byte A9
    // does not.
    if (kept < cut.size())
        FUZZ_CHECK((static_cast<unsigned char>(text[kept]) & 0xC0) == 0xC0);
    // Valid text is cut to its longest prefix of whole characters: never inside a sequence.
    if (IsValidUtf8(text)) {
        size_t whole = 0;
        // Ends because a valid text has no character of length 0. For 61 C3 A9 and a limit of 2 it
        // stops at 1, as 1 + 2 exceeds 2.
        while (whole < text.size()) {
            const size_t length = Utf8CharacterLength(text, whole);
            if (whole + length > maxBytes)
                break;
            whole += length;
        }
        FUZZ_CHECK(kept == whole || (kept > whole && text.compare(whole, kept - whole, std::string(kept - whole, '\0')) == 0));
        FUZZ_CHECK(IsValidUtf8(std::string_view(cut).substr(0, whole)));
    }
}

void CheckLongestLine(const std::string& text)
{
    const std::string line = Util::LongestLine(text);
    FUZZ_CHECK(line.size() <= 128);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find('\0') == std::string::npos);
    // Only the text before the first NUL counts; without one, find gives npos and substr takes
    // everything.
    const std::string visible = text.substr(0, text.find('\0'));
    const std::vector<std::string> lines = Util::Split(visible, '\n');
    // Lines over 128 bytes do not compete: of lengths 5, 200 and 7, the 7 wins.
    size_t longest = 0;
    for (const std::string& candidate : lines)
        if (candidate.size() <= 128)
            longest = std::max(longest, candidate.size());
    if (longest > 0) {
        FUZZ_CHECK(line.size() == longest);
        // Among lines of equal length any one may be returned, so membership is all that is
        // tested.
        FUZZ_CHECK(std::find(lines.begin(), lines.end(), line) != lines.end());
    } else {
        // Reached when each line is empty or too long. The first line then decides: a single line
        // of 200 bytes gives its first 128, an empty first line gives an empty result.
        FUZZ_CHECK(line == (lines.empty() ? std::string() : lines.front().substr(0, 128)));
    }
}

// Left-to-right, non-overlapping replacement, for patterns without NUL (where the C-string
// comparison rule is plain equality).
std::string ReplaceAllReference(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    std::string result;
    // The search resumes behind each match in the source text, so replacements are not searched
    // again: "aaa" with "aa" replaced by "b" gives "ba". An empty pattern would never advance pos;
    // the caller returns before that.
    size_t pos = 0;
    for (size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, pos)) {
        result.append(text, pos, found - pos).append(replacement);
        pos = found + pattern.size();
    }
    return result.append(text, pos, std::string::npos);
}

void CheckReplaceAll(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    const std::string result = Util::ReplaceAll(text, pattern, replacement);
    if (pattern.empty() || text.empty()) {
        FUZZ_CHECK(result == text);
        return;
    }
    // For a pattern with a NUL the call above still runs, but its result is not compared.
    if (pattern.find('\0') == std::string::npos) {
        FUZZ_CHECK(result == ReplaceAllReference(text, pattern, replacement));
        FUZZ_CHECK(Util::ReplaceAll(text, pattern, pattern) == text);
    }
}

void CheckArg(const std::string& templ, const std::string& arg)
{
    const std::string result = Util::Arg(templ, arg);
    size_t found = std::string::npos;
    // Finds the lowest digit marker, and the strict comparison keeps the leftmost of equals. "%2
    // %1 %1" with "x" must give "%2 x %1". One digit is read, so in "%12" the 2 stays as text.
    for (size_t i = 0; i + 1 < templ.size(); ++i)
        if (templ[i] == '%' && templ[i + 1] >= '0' && templ[i + 1] <= '9' &&
            (found == std::string::npos || templ[i + 1] < templ[found + 1]))
            found = i;
    if (found == std::string::npos) {
        // Without a marker the argument is appended.
        FUZZ_CHECK(result == templ + arg);
        return;
    }
    FUZZ_CHECK(result.size() == templ.size() - 2 + arg.size());
    FUZZ_CHECK(result.compare(0, found, templ, 0, found) == 0);
    FUZZ_CHECK(result.compare(found, arg.size(), arg) == 0);
    FUZZ_CHECK(result.compare(found + arg.size(), std::string::npos, templ, found + 2, std::string::npos) == 0);
}

void CheckWhitespace(const std::string& text)
{
    const std::string trimmed = Util::Trim(text);
    const std::string simplified = Util::SimplifyWhitespace(text);
    FUZZ_CHECK(text.find(trimmed) != std::string::npos);
    FUZZ_CHECK(Util::Trim(trimmed) == trimmed);
    // Text made only of white space must come out empty from both functions; front() and back()
    // below need this guard.
    FUZZ_CHECK(trimmed.empty() == simplified.empty());
    if (!trimmed.empty()) {
        FUZZ_CHECK(!IsAsciiWhite(trimmed.front()) && !IsAsciiWhite(trimmed.back()));
        FUZZ_CHECK(!IsAsciiWhite(simplified.front()) && !IsAsciiWhite(simplified.back()));
    }
    FUZZ_CHECK(simplified.find("  ") == std::string::npos);
    for (char c : simplified)
        FUZZ_CHECK(c == ' ' || !IsAsciiWhite(c));
    FUZZ_CHECK(Util::SimplifyWhitespace(simplified) == simplified);
    // Removing white space never breaks a character.
    if (IsValidUtf8(text)) {
        // The white bytes are all below 0x80, so none is part of a longer sequence.
        FUZZ_CHECK(IsValidUtf8(trimmed));
        FUZZ_CHECK(IsValidUtf8(simplified));
    }
}

void CheckSplit(const std::string& text, char separator)
{
    const std::vector<std::string> parts = Util::Split(text, separator);
    // Empty text gives no parts, not one empty part. Otherwise empty parts count: "a,,b" at ','
    // makes three.
    if (text.empty()) {
        FUZZ_CHECK(parts.empty());
        return;
    }
    FUZZ_CHECK(parts.size() == static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        FUZZ_CHECK(parts[i].find(separator) == std::string::npos);
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    // Together with the absence of separators inside parts, the rejoined text leaves only one
    // possible split.
    FUZZ_CHECK(joined == text);
}

void CheckSlices(const std::string& text, uint32_t position, std::optional<uint32_t> count, size_t n)
{
    const std::string mid = Util::Mid(text, position, count);
    // Tested apart because substr throws for a position beyond the end.
    if (position >= text.size())
        FUZZ_CHECK(mid.empty());
    else
        FUZZ_CHECK(mid == text.substr(position, count ? *count : std::string::npos));
    const std::string left = Util::Left(text, n);
    const std::string right = Util::Right(text, n);
    FUZZ_CHECK(left.size() == std::min(n, text.size()) && right.size() == left.size());
    FUZZ_CHECK(Util::StartsWith(text, left) && Util::EndsWith(text, right));
    FUZZ_CHECK(Util::StartsWith(text, Util::ToLowerAscii(left), false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The order of these reads decides what each input means; changing it gives saved inputs
    // another meaning.
    FuzzedDataProvider input(data, size);
    const uint8_t operation = input.ConsumeIntegral<uint8_t>();
    const size_t number = input.ConsumeIntegralInRange<size_t>(0, 300);
    const char separator = input.ConsumeIntegral<char>();
    const std::string first = input.ConsumeRandomLengthString(4096);
    const std::string second = input.ConsumeRandomLengthString(64);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    switch (operation % 7) {
    case 0: CheckTruncateUtf8(first + rest, number); break;
    case 1: CheckLongestLine(first + rest); break;
    case 2: CheckReplaceAll(first, second, rest); break;
    case 3: CheckArg(first + rest, second); break;
    case 4: CheckWhitespace(first + rest); break;
    case 5: CheckSplit(first + rest, separator); break;
    default:
        // An empty second string means no count, otherwise its length, 1 to 64, is the count. The
        // separator becomes unsigned first, so n stays within 0 to 255.
        CheckSlices(first + rest, static_cast<uint32_t>(number), second.empty() ? std::nullopt : std::optional<uint32_t>(second.size()),
                    static_cast<size_t>(static_cast<unsigned char>(separator)));
        break;
    }
    return 0;
}
