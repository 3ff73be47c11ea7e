#pragma once
// JSON5 text read into a JSON value, the way the VST 3 SDK reads module info: comments, a comma
// after the last member or item, unquoted keys, single-quoted strings, hexadecimal numbers, a
// leading plus sign, leading or trailing decimal points, Infinity and NaN, and line breaks
// escaped inside strings. Plain JSON is JSON5.
#include <string_view>

#include <nlohmann/json.hpp>

#include "parsed.h"

namespace HostTool {

// Keys keep the order they were written in. A key given twice in one object is refused, as the
// SDK's reader refuses it. The error names the line and what was expected there.
Parsed<nlohmann::ordered_json> ReadJson5(std::string_view text);

}  // namespace HostTool
