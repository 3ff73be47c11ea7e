#pragma once
// Numbers written in arguments and text files: the whole text must be the number.
#include <optional>
#include <string_view>

namespace HostTool {

// A finite decimal number ("1", "-0.5", "2e3"); nothing else around it.
std::optional<double> ParseNumber(std::string_view text);
// A decimal integer within [minimum, maximum].
std::optional<long long> ParseInteger(std::string_view text, long long minimum, long long maximum);
std::string_view Trim(std::string_view text);

}  // namespace HostTool
