/*
 * Converts between UTF-8 and UTF-16 in two passes: the first asks for the size, the second fills a
 * string of that size, and a differing count is a failure.
 */
#include "util/utf.h"

#include <windows.h>

#include <climits>

namespace Util {

// No MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS: invalid input becomes replacement characters.

std::wstring ToUtf16(std::string_view utf8)
{
    // The system call takes its length as an int and rejects 0.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    // With the length given, inner NULs are converted too and no terminator is counted.
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring result(static_cast<size_t>(needed), L'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, result.data(), needed) != needed)
        return {};
    return result;
}

std::string ToUtf8(const wchar_t* utf16)
{
    if (!utf16 || *utf16 == L'\0')
        return {};
    // With length -1 the sizes count the terminating NUL.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string result(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, utf16, -1, result.data(), needed, nullptr, nullptr) != needed)
        return {};
    // Drops the counted NUL, which would otherwise be part of the string's size.
    result.pop_back();
    return result;
}

}  // namespace Util
