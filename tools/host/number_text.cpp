/*
 * Accepts a number only when the whole text is one. A character filter runs before the C library
 * conversion, and the end pointer, errno and range are checked after it. Blanks are refused rather
 * than skipped, so padded text has to go through Trim first.
 */
#include "number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace HostTool {

std::optional<double> ParseNumber(std::string_view text)
{
    // strtod would also take hexadecimal, "inf" and leading blanks; a plain decimal is wanted.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    // The library sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // A text such as "1-2" passes the filter, but strtod stops at the '-' and leaves end short.
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(std::string_view text, long long minimum, long long maximum)
{
    if (text.empty() || text.find_first_not_of("0123456789+-") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace HostTool
