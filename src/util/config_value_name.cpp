#include "util/config_value_name.h"

#include "util/text.h"

namespace Util {

namespace {

// Stands in for an escaped slash while the separators are worked out; plain text never has it.
constexpr std::string_view kEscapedSlash = "\x07";

}  // namespace

std::string JoinConfigKeyPath(std::string_view storeKeyPath, std::string_view relativePath)
{
    std::string joined(storeKeyPath);
    if (!relativePath.empty()) {
        if (!joined.empty())
            joined += '/';
        joined.append(relativePath);
    }
    return ReplaceAll(joined, "/", "\\");
}

ConfigValueAddress ResolveConfigValueName(std::string_view storeKeyPath, std::string_view name)
{
    const std::string marked = ReplaceAll(ReplaceAll(name, "\\/", kEscapedSlash), "\\", "/");
    const size_t lastSlash = marked.rfind('/');
    const std::string relativePath = lastSlash == std::string::npos ? std::string() : marked.substr(0, lastSlash);
    const std::string valueName = lastSlash == std::string::npos ? marked : marked.substr(lastSlash + 1);
    return {ReplaceAll(JoinConfigKeyPath(storeKeyPath, relativePath), kEscapedSlash, "/"),
            ReplaceAll(valueName, kEscapedSlash, "/")};
}

}  // namespace Util
