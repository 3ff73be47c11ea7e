// JSON5 as the VST 3 SDK reads module info: every form it allows gives the value plain JSON
// would, and text that is not JSON5 is refused with the line it goes wrong on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json5_reader.h"

using namespace HostTool;
using Json = nlohmann::ordered_json;

namespace {

// Pairs a JSON5 text with the value it must read as; `what` only names the case in a failure
// message.
struct Json5Case {
    const char* what;
    std::string text;
    Json value;
};

TEST(Json5Reader, ReadsEveryFormJson5Allows)
{
    const std::vector<Json5Case> cases = {
        {"plain JSON", R"({"a": [1, -2, 3.5, "x", true, false, null]})",
         Json{{"a", Json::array({1, -2, 3.5, "x", true, false, nullptr})}}},
        {"trailing commas", "{\"a\": [1, 2,], \"b\": {\"c\": 3,},}",
         Json{{"a", Json::array({1, 2})}, {"b", Json{{"c", 3}}}}},
        {"comments", "// first\n{/* a */\"a\": 1 // b\n}\n/* end */", Json{{"a", 1}}},
        {"a comment whose first star is not its end", "/*/ [2] */ [1] /**/ /***/", Json::array({1})},
        {"unquoted keys", "{Name: 1, $x_2: 2}", Json{{"Name", 1}, {"$x_2", 2}}},
        {"single quotes", R"({'a': 'it\'s "quoted"'})", Json{{"a", "it's \"quoted\""}}},
        {"escapes", R"(["\b\f\n\r\t\v\0\/\\", "\x41\u00e9\ud83c\udfb9", "\q"])",
         Json::array({std::string("\b\f\n\r\t\v\0/\\", 9), "A\xC3\xA9\xF0\x9F\x8E\xB9", "q"})},
        {"escaped line breaks", "[\"one \\\ntwo \\\r\nthree\"]", Json::array({"one two three"})},
        {"hexadecimal numbers", "[0x1F, -0xa, 0XFFFFFFFF]", Json::array({31, -10, 4294967295u})},
        {"signs and points", "[+1, .5, 5., -.25, 1e3, 2E-2]", Json::array({1, 0.5, 5.0, -0.25, 1000.0, 0.02})},
        {"white space and a byte order mark", "\xEF\xBB\xBF \t\v\f\r\n{\xC2\xA0\"a\"\xE2\x80\xA8:1}",
         Json{{"a", 1}}},
        {"raw bytes kept", "[\"M\xFCller\"]", Json::array({"M\xFCller"})},
        {"numbers too small for a double", "[1e-400, -7e-8444444444]", Json::array({0.0, -0.0})},
        {"integers as large as 64 bits", "[18446744073709551615, -9223372036854775808]",
         Json::array({18446744073709551615u, std::numeric_limits<int64_t>::min()})},
    };
    for (const Json5Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed<Json> read = ReadJson5(c.text);
        // ASSERT leaves the whole test, so the value is dereferenced only after a successful read,
        // and the cases after a refused one do not run.
        ASSERT_TRUE(read.ok()) << read.error;
        // Json compares numbers by value across its kinds, so 5.0 would equal 5 here; the test
        // below checks which kind is kept.
        EXPECT_EQ(*read.value, c.value);
    }
}

TEST(Json5Reader, ReadsInfinityNaNAndIntegerKinds)
{
    // The largest double is near 1.8e308, so 1e400 and -1e999 are well-formed numbers beyond its
    // range; they are read, not refused.
    const Parsed<Json> read = ReadJson5("[Infinity, -Infinity, NaN, 7, -7, 1e400, -1e999]");
    ASSERT_TRUE(read.ok()) << read.error;
    const Json& list = *read.value;
    EXPECT_EQ(list[0].get<double>(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(list[1].get<double>(), -std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so an equality check would fail on the right value.
    EXPECT_TRUE(std::isnan(list[2].get<double>()));
    // Module info tells unsigned from signed values.
    EXPECT_TRUE(list[3].is_number_unsigned());
    // is_number_integer is also true of unsigned values, so the second half is what shows that -7
    // is kept as signed.
    EXPECT_TRUE(list[4].is_number_integer() && !list[4].is_number_unsigned());
    // The most negative 64-bit integer is an integer still, not the double nearest it.
    const Parsed<Json> lowest = ReadJson5("[-9223372036854775808, -9223372036854775809]");
    ASSERT_TRUE(lowest.ok()) << lowest.error;
    EXPECT_TRUE((*lowest.value)[0].is_number_integer());
    // The digits without their sign, 9223372036854775808, are one more than the largest int64_t,
    // so they cannot be read as a signed number and negated afterwards.
    EXPECT_EQ((*lowest.value)[0].get<int64_t>(), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE((*lowest.value)[1].is_number_float());  // past it: a double
    // Too large for a double is infinite.
    EXPECT_EQ(list[5].get<double>(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(list[6].get<double>(), -std::numeric_limits<double>::infinity());
}

// Pairs a refused text with the whole message expected for it, line number included.
struct BadText {
    const char* what;
    std::string text;
    std::string error;
};

TEST(Json5Reader, RefusesWhatIsNotJson5WhereItGoesWrong)
{
    const std::vector<BadText> cases = {
        {"nothing", "", "line 1: a value is missing"},
        {"a key given twice", "{\"a\": 1,\n \"a\": 2}", "line 2: the key \"a\" is given twice"},
        {"a lone comma", "{,}", "line 1: a key cannot start with ','"},
        {"two commas", "[1,,]", "line 1: a value cannot start with ','"},
        {"a missing comma", "{\"a\": 1 \"b\": 2}", "line 1: a ',' or '}' must follow the value of \"a\""},
        {"a missing colon", "{\"a\" 1}", "line 1: a ':' must follow the key \"a\""},
        {"an open string", "[\"abc", "line 1: a string is not closed"},
        {"a raw line break in a string", "[\"a\nb\"]", "line 1: a line break inside a string is not escaped"},
        {"an open comment", "[1] /* x", "line 1: a comment is not closed"},
        {"a comment opened by /*/", "[1] /*/", "line 1: a comment is not closed"},
        {"a comment opened by /*/ and no later */", "[1] /*/ 2 /", "line 1: a comment is not closed"},
        {"a leading zero", "[01]", "line 1: a number starts with a zero"},
        {"a bare point", "[.]", "line 1: a number has no digits"},
        {"an exponent without digits", "[1e]", "line 1: a number's exponent has no digits"},
        {"hexadecimal without digits", "[0x]", "line 1: a hexadecimal number has no digits"},
        {"hexadecimal beyond 64 bits", "[0x10000000000000000]", "line 1: a hexadecimal number does not fit 64 bits"},
        {"a short escape", R"(["\x4"])", "line 1: an escape needs 2 hexadecimal digits"},
        {"a lone surrogate", R"(["\ud83c"])", "line 1: an escaped high surrogate without its low surrogate"},
        {"an escaped digit", R"(["\1"])", "line 1: a string escapes a digit"},
        {"text after the value", "{}\n{}", "line 2: the text goes on after the value"},
        {"an unknown word", "[yes]", "line 1: a value cannot start with 'y'"},
        {"nested too deep", std::string(600, '[') + std::string(600, ']'),
         "line 1: the values are nested more than 512 deep"},
    };
    for (const BadText& bad : cases) {
        SCOPED_TRACE(bad.what);
        const Parsed<Json> read = ReadJson5(bad.text);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error, bad.error);
    }
}

}  // namespace
