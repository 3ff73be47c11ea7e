#pragma once
// How a configuration store turns a value name into a registry key and a value name: "/" (or a
// backslash) separates a relative subkey path from the value name; "\/" is a literal "/".
#include <string>
#include <string_view>

namespace Util {

struct ConfigValueAddress {
    std::string keyPath;    // backslash separators
    std::string valueName;
};

ConfigValueAddress ResolveConfigValueName(std::string_view storeKeyPath, std::string_view name);

// The store's key path and a relative subkey path ("/" or backslash separators) as one key path.
std::string JoinConfigKeyPath(std::string_view storeKeyPath, std::string_view relativePath);

}  // namespace Util
