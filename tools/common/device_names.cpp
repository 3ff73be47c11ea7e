#include "device_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace HostTool {
namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

bool IsDevice(const std::string& stem)
{
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

std::optional<std::string> DeviceNameProblem(const std::string& path)
{
    std::string_view name(path);
    // Windows drops trailing dots and spaces, and the separators end the folder part.
    while (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        name.remove_suffix(1);
    const size_t separator = name.find_last_of("/\\:");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    // The device is named by what comes before the first dot, spaces before it ignored.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    const std::string upper = Upper(stem);
    if (!IsDevice(upper))
        return std::nullopt;
    return "'" + path + "' names the Windows device " + upper +
           " (CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are devices with any extension): give the file another name";
}

}  // namespace HostTool
