/*
 * Turns JSON5 text into an ordered JSON value by recursive descent, in one pass over a view of the
 * caller's text. The parsing methods share a position and an error text: each consumes what it
 * recognises from the position on, and a false result is passed up to the document method. Blanks
 * are skipped there and in the object and list loops, so the methods for values, strings and
 * numbers expect to stand on their first character. Values are built through reference parameters
 * and are handed out only if no error was recorded.
 */
#include "json5_reader.h"

#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

namespace HostTool {

namespace {

using Json = nlohmann::ordered_json;

// Outside text must not be able to exhaust the stack.
constexpr int kDeepestNesting = 512;

// U+2028 and U+2029 end lines in JSON5 as in ECMAScript.
bool IsSeparatorCharacter(std::string_view rest)
{
    // In UTF-8 U+2028 is E2 80 A8 and U+2029 is E2 80 A9, so callers step over three bytes.
    return rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80' && (rest[2] == '\xA8' || rest[2] == '\xA9');
}

// Gives -1 for everything else, also for the '\0' that peek() returns at the end of the text, so
// digit loops stop there.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsIdentifier(char c)
{
    // Bytes from 0x80 up all count, so letters beyond ASCII pass without being decoded. The cast
    // matters where char is signed: such bytes would be negative and fail the comparison.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Expects a code point up to 0x10FFFF that is no surrogate; the escape methods see to that. U+20AC
// takes the third branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& text, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Serves a single parse: the position is not reset, and the text must outlive the parser, which
// holds only a view of it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Parsed<Json> document()
    {
        Json value;
        skipBlank();
        if (parseValue(value, 0)) {
            skipBlank();
            if (!atEnd())
                fail("the text goes on after the value");
        }
        if (!error_.empty())
            return Parsed<Json>::Failure(error_);
        return Parsed<Json>::Success(std::move(value));
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end lets callers compare without a bounds check. A NUL inside the text looks
    // the same, so where the difference matters they ask atEnd().
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    // substr throws when it starts beyond the end, so pos_ may reach text_.size() but must not
    // pass it.
    std::string_view rest() const { return text_.substr(pos_); }
    bool startsWith(std::string_view word) const { return rest().substr(0, word.size()) == word; }

    // Returns false so that callers can fail and return in one statement.
    bool fail(const std::string& why)
    {
        if (error_.empty()) {
            size_t line = 1;
            for (size_t i = 0; i < pos_ && i < text_.size(); ++i)
                line += text_[i] == '\n' ? 1 : 0;
            error_ = "line " + std::to_string(line) + ": " + why;
        }
        return false;
    }

    // White space, the byte order mark, the no-break space, line separators and comments.
    void skipBlank()
    {
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++pos_;
            } else if (startsWith("\xEF\xBB\xBF") || IsSeparatorCharacter(rest())) {
                pos_ += 3;
            } else if (startsWith("\xC2\xA0")) {
                pos_ += 2;
            } else if (startsWith("//")) {
                // Stops before the line break, which the next round skips as white space.
                while (!atEnd() && peek() != '\n' && peek() != '\r')
                    ++pos_;
            } else if (startsWith("/*")) {
                const size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    // Recorded before the position moves, so the error names the line where the
                    // comment opens. At the end of the text the callers stop too, and what they
                    // report then is dropped.
                    fail("a comment is not closed");
                    pos_ = text_.size();
                    return;
                }
                pos_ = end + 2;
            } else {
                return;
            }
        }
    }

    bool parseValue(Json& value, int depth)
    {
        // The outermost value has depth 0 and each object or list adds one, so depth 512 is still
        // read and 513 is refused.
        if (depth > kDeepestNesting)
            return fail("the values are nested more than " + std::to_string(kDeepestNesting) + " deep");
        const char c = peek();
        if (c == '{')
            return parseObject(value, depth);
        if (c == '[')
            return parseArray(value, depth);
        if (c == '"' || c == '\'') {
            std::string text;
            if (!parseString(text))
                return false;
            value = std::move(text);
            return true;
        }
        // Only the first pair names its type, from which the type of the whole list is deduced. A
        // literal is matched as a prefix: of "truex" the first four characters are taken, and the
        // caller then refuses the x.
        for (const auto& [word, literal] : {std::pair<std::string_view, Json>{"true", true},
                                            {"false", false}, {"null", nullptr}}) {
            if (startsWith(word)) {
                pos_ += word.size();
                value = literal;
                return true;
            }
        }
        if (IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'I' || c == 'N')
            return parseNumber(value);
        return fail(atEnd() ? "a value is missing" : "a value cannot start with '" + std::string(1, c) + "'");
    }

    bool parseObject(Json& value, int depth)
    {
        ++pos_;
        value = Json::object();
        for (;;) {
            skipBlank();
            // Testing for the brace at the start of each round admits an empty object and a comma
            // after the last member. A lone comma, as in {,}, fails in parseKey.
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            std::string key;
            if (!parseKey(key))
                return false;
            skipBlank();
            if (peek() != ':')
                return fail("a ':' must follow the key \"" + key + "\"");
            ++pos_;
            skipBlank();
            Json member;
            if (!parseValue(member, depth + 1))
                return false;
            // Must come before the assignment, which would replace the earlier member. Escapes are
            // resolved by now, so a key written with them equals its plain spelling.
            if (value.contains(key))
                return fail("the key \"" + key + "\" is given twice");
            value[key] = std::move(member);
            skipBlank();
            // A closing brace is left in place for the next round to consume.
            if (peek() == ',')
                ++pos_;
            else if (peek() != '}')
                return fail("a ',' or '}' must follow the value of \"" + key + "\"");
        }
    }

    bool parseArray(Json& value, int depth)
    {
        ++pos_;
        value = Json::array();
        for (;;) {
            skipBlank();
            // As in parseObject, the end is tested first: [1,] gives one item, while [,] fails
            // because no value starts with a comma.
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            Json item;
            if (!parseValue(item, depth + 1))
                return false;
            value.push_back(std::move(item));
            skipBlank();
            if (peek() == ',')
                ++pos_;
            else if (peek() != ']')
                return fail("a ',' or ']' must follow an item of the list");
        }
    }

    // Appends to key, which must come in empty. Quoted keys go through parseString with its
    // escapes; in a bare key a digit may follow but not lead.
    bool parseKey(std::string& key)
    {
        if (peek() == '"' || peek() == '\'')
            return parseString(key);
        if (!StartsIdentifier(peek()))
            return fail(atEnd() ? "a key is missing" : "a key cannot start with '" + std::string(1, peek()) + "'");
        while (!atEnd() && (StartsIdentifier(peek()) || IsDigit(peek())))
            key += text_[pos_++];
        return true;
    }

    // Takes exactly the given number of digits, at most eight for value to hold them. For 41 it
    // computes 4 * 16 + 1 = 65.
    bool parseHex(size_t digits, uint32_t& value)
    {
        value = 0;
        for (size_t i = 0; i < digits; ++i) {
            const int digit = HexDigit(peek());
            if (digit < 0)
                return fail("an escape needs " + std::to_string(digits) + " hexadecimal digits");
            value = value * 16 + static_cast<uint32_t>(digit);
            ++pos_;
        }
        return true;
    }

    bool parseUnicodeEscape(std::string& text)
    {
        uint32_t unit = 0;
        if (!parseHex(4, unit))
            return false;
        // A lone half of a surrogate pair has no valid UTF-8 form, so either half without the
        // other is refused.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return fail("an escaped low surrogate without its high surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (!startsWith("\\u"))
                return fail("an escaped high surrogate without its low surrogate");
            pos_ += 2;
            if (!parseHex(4, low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("an escaped high surrogate without its low surrogate");
            // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, which AppendUtf8 writes as four bytes.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(text, unit);
        return true;
    }

    bool parseEscape(std::string& text)
    {
        // The backslash is already consumed, and parseString has checked that a character follows
        // it, so this index is in range.
        const char c = text_[pos_++];
        switch (c) {
        case 'b': text += '\b'; return true;
        case 'f': text += '\f'; return true;
        case 'n': text += '\n'; return true;
        case 'r': text += '\r'; return true;
        case 't': text += '\t'; return true;
        case 'v': text += '\v'; return true;
        case '0':
            // Without this test "\01" would pass as a NUL followed by the digit 1.
            if (IsDigit(peek()))
                return fail("a string escapes a digit");
            text += '\0';
            return true;
        case 'x': {
            uint32_t value = 0;
            if (!parseHex(2, value))
                return false;
            // The two digits name a code point, not a raw byte: E9 is appended as C3 A9.
            AppendUtf8(text, value);
            return true;
        }
        case 'u': return parseUnicodeEscape(text);
        case '\r':
            // A carriage return with a line feed is one line break, so both go.
            if (peek() == '\n')
                ++pos_;
            return true;  // an escaped line break continues the string
        case '\n': return true;
        default:
            if (IsDigit(c))
                return fail("a string escapes a digit");
            // Steps back so that rest() begins with the escaped character, as a separator is
            // recognised by all its three bytes. Of any other character of several bytes, the
            // first is copied here and the rest by the loop in parseString.
            --pos_;
            if (IsSeparatorCharacter(rest())) {
                pos_ += 3;
                return true;
            }
            text += text_[pos_++];  // any other character stands for itself
            return true;
        }
    }

    bool parseString(std::string& text)
    {
        // Only the same quote closes the string, so the other kind may stand inside it unescaped.
        const char quote = text_[pos_++];
        for (;;) {
            if (atEnd())
                return fail("a string is not closed");
            const char c = text_[pos_];
            if (c == quote) {
                ++pos_;
                return true;
            }
            // U+2028 and U+2029 are not stopped here, as JSON5 allows them unescaped in strings.
            if (c == '\n' || c == '\r')
                return fail("a line break inside a string is not escaped");
            ++pos_;
            if (c != '\\')
                text += c;
            else if (atEnd())
                return fail("a string is not closed");
            else if (!parseEscape(text))
                return false;
        }
    }

    // Returns how many digits were passed; callers take zero as a missing number part.
    size_t skipDigits(bool hexadecimal)
    {
        const size_t start = pos_;
        while (!atEnd() && (hexadecimal ? HexDigit(peek()) >= 0 : IsDigit(peek())))
            ++pos_;
        return pos_ - start;
    }

    bool parseNumber(Json& value)
    {
        // The sign is set aside and applied to the finished value, because it stands before "0x"
        // and "Infinity" as well and from_chars takes no plus sign.
        const bool negative = peek() == '-';
        if (peek() == '-' || peek() == '+')
            ++pos_;
        for (const auto& [word, number] : {std::pair<std::string_view, double>{"Infinity", std::numeric_limits<double>::infinity()},
                                           {"NaN", std::numeric_limits<double>::quiet_NaN()}}) {
            if (startsWith(word)) {
                pos_ += word.size();
                value = negative ? -number : number;
                return true;
            }
        }
        if (startsWith("0x") || startsWith("0X")) {
            pos_ += 2;
            const size_t start = pos_;
            if (skipDigits(true) == 0)
                return fail("a hexadecimal number has no digits");
            // Hexadecimal numbers are integers only: 0x1F becomes 31, and there is no falling back
            // to a double.
            return integerValue(text_.substr(start, pos_ - start), 16, negative, value);
        }
        const size_t start = pos_;
        const size_t whole = skipDigits(false);
        // A single zero passes, so 0 and 0.5 are read while 012 is refused.
        if (whole > 1 && text_[start] == '0')
            return fail("a number starts with a zero");
        bool integer = true;
        size_t fraction = 0;
        if (peek() == '.') {
            ++pos_;
            fraction = skipDigits(false);
            integer = false;
        }
        // One side of the point may be empty, but not both: "5." and ".5" are numbers, "." is
        // none.
        if (whole == 0 && fraction == 0)
            return fail("a number has no digits");
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (skipDigits(false) == 0)
                return fail("a number's exponent has no digits");
            integer = false;
        }
        const std::string_view digits = text_.substr(start, pos_ - start);
        // A false result records no error here, as the base is 10. So 18446744073709551616, one
        // more than 64 bits hold, goes on to be read as a double.
        if (integer && integerValue(digits, 10, negative, value))
            return true;
        double number = 0.0;
        // A trailing point is no part of the pattern the conversion knows.
        const std::string plain = digits.back() == '.' ? std::string(digits.substr(0, digits.size() - 1)) : std::string(digits);
        const std::string leading = plain.front() == '.' ? "0" + plain : plain;
        // from_chars does not depend on the locale. It stops at the first character it cannot use,
        // so end is compared with the end of the text to be sure that nothing was left over.
        const auto [end, status] = std::from_chars(leading.data(), leading.data() + leading.size(), number);
        if (status == std::errc::result_out_of_range)
            // Too large is infinite, too small is zero or subnormal: the conversion says only that
            // it was out of range, strtod (in the "C" locale the tools keep) which.
            number = std::strtod(leading.c_str(), nullptr);
        else if (status != std::errc() || end != leading.data() + leading.size())
            return fail("a number is malformed");
        value = negative ? -number : number;
        return true;
    }

    // False for a decimal number too large for 64 bits, which is then read as a double.
    bool integerValue(std::string_view digits, int base, bool negative, Json& value)
    {
        uint64_t magnitude = 0;
        const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        // A negative number may reach 2^63, one more than the largest int64_t, since the smallest
        // is -2^63.
        const bool fits = status == std::errc() && end == digits.data() + digits.size() &&
                          (!negative || magnitude <= uint64_t{1} << 63);
        if (!fits)
            return base == 16 ? fail("a hexadecimal number does not fit 64 bits") : false;
        // Without a minus sign the value is stored as unsigned, which the uint32_t check in
        // module_info_json.cpp relies on. The magnitude 2^63 has no positive int64_t to negate, so
        // the minimum is assigned directly.
        if (!negative)
            value = magnitude;
        else
            value = magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    // Empty as long as nothing has failed.
    std::string error_;
};

}  // namespace

// The result owns its strings, so the text need not outlive the call.
Parsed<nlohmann::ordered_json> ReadJson5(std::string_view text) { return Parser(text).document(); }

}  // namespace HostTool
