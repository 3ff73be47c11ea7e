#pragma once
// An open registry key, closed when its owner goes.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace Util {

struct RegistryKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// Null when the key cannot be opened.
RegistryKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access);
// Creates missing keys (non-volatile); null on failure.
RegistryKey CreateRegistryKey(HKEY root, const std::wstring& path, REGSAM access);

}  // namespace Util
