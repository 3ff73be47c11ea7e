#include "util/number_format.h"

#include <windows.h>

namespace Util {

namespace {

char UserDecimalSeparator()
{
    char buffer[50] = {};
    // An empty separator would put NUL bytes into number texts.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) == 0 || buffer[0] == '\0')
        return '.';
    return buffer[0];
}

}  // namespace

char DecimalSeparator = UserDecimalSeparator();

// Here rather than beside FormatDouble: whoever formats a double links the initialiser above.
std::string ToString(double value, std::optional<uint32_t> precision, std::optional<char> conversion)
{
    return FormatDouble(value, precision, conversion, DecimalSeparator);
}

}  // namespace Util
