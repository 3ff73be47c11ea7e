#pragma once
// Identity of the host application, read from the executable of the current process. Texts from
// the version resource are in the system's ANSI code page. Failures give empty strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Util {

// File name of the executable, without folder.
std::string HostExecutableName();
// The first non-empty string value `key` among the resource's translations, in their order.
std::string HostVersionString(std::string_view key);
// "FileDescription", else the executable's file name.
std::string HostDisplayName();
// "FileVersion" with ", " turned into ".", else the fixed version numbers as "a.b.c.d".
std::string HostFileVersion();

// The fixed (numeric) file version of the executable's version resource.
struct FixedFileVersion {
    uint32_t mostSignificant;
    uint32_t leastSignificant;
};
std::optional<FixedFileVersion> HostFixedFileVersion();

}  // namespace Util
