/*
 * Opens or creates registry keys and hands each handle to an owner that closes it; failure gives
 * null, without the error code.
 */
#include "util/registry_key.h"

namespace Util {

RegistryKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return RegistryKey(key);
}

RegistryKey CreateRegistryKey(HKEY root, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    // A key that already exists is opened, and the caller is not told which happened.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return RegistryKey(key);
}

}  // namespace Util
