#pragma once
// Byte-string utilities on UTF-8 text. Lengths and positions are byte counts.
// Free of Win32 so that the parsers built on them also compile natively.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Util {

// Fills the lowest-numbered "%0".."%9" placeholder (leftmost of equals) with arg;
// appends arg when the template has none.
std::string Arg(std::string_view templ, std::string_view arg);

// White space: the bytes 0x09-0x0D and 0x20, the UTF-8 no-break space (C2 A0), and a 0xA0 byte
// that is not part of a UTF-8 character (legacy no-break space). A 0xA0 inside a character such
// as "à" (C3 A0) stays, so trimming never breaks a character.
std::string Trim(std::string_view text);
// Drops leading and trailing white space and turns every inner run into one space.
std::string SimplifyWhitespace(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Comparisons treat both sides as NUL-terminated: they stop at the first NUL in either.
bool StartsWith(std::string_view text, std::string_view prefix, bool caseSensitive = true);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Equals(std::string_view a, std::string_view b);

std::string Mid(std::string_view text, uint32_t position, std::optional<uint32_t> count = std::nullopt);
std::string Left(std::string_view text, size_t n);
std::string Right(std::string_view text, size_t n);
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

// Splits at every separator. An empty text has no parts; otherwise n separators give n + 1
// parts, empty ones included.
std::vector<std::string> Split(std::string_view text, char separator);

// Cuts to at most maxBytes; an incomplete trailing UTF-8 sequence is overwritten with NULs
// (the byte length stays maxBytes).
void TruncateUtf8(std::string& text, size_t maxBytes);

// Longest line of 1 to 128 bytes (first of equals); else the first line cut to 128 bytes.
std::string LongestLine(std::string_view text);

}  // namespace Util
