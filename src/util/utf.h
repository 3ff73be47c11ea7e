#pragma once
#include <string>
#include <string_view>

namespace Util {

// Invalid input is replaced by the system's conversion rules, never refused; a failed
// conversion gives an empty result.
std::wstring ToUtf16(std::string_view utf8);
std::string ToUtf8(const wchar_t* utf16);

}  // namespace Util
