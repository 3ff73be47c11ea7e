#include "util/config_value_name.h"

#include "util/text.h"

namespace Util {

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
    // One scan that reads each escape where it stands: no byte of the name (nor of the store's
    // key path) can be taken for an escaped slash.
    std::string relativePath;
    std::string component;
    bool separated = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, 2) == "\\/") {
            component += '/';
            ++i;
        } else if (name[i] == '/' || name[i] == '\\') {
            if (separated)
                relativePath += '\\';
            relativePath += component;
            component.clear();
            separated = true;
        } else {
            component += name[i];
        }
    }
    // The relative path already has backslash separators; its "/" are literal.
    std::string keyPath = JoinConfigKeyPath(storeKeyPath, {});
    if (!relativePath.empty()) {
        if (!keyPath.empty())
            keyPath += '\\';
        keyPath += relativePath;
    }
    return {keyPath, component};
}

}  // namespace Util
