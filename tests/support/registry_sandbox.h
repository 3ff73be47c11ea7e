#pragma once
// A registry key of a test's own below both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, removed
// with everything under it when the sandbox goes.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RegistrySandbox {
public:
    // A fresh "SOFTWARE\QvHookTests\<unique>".
    RegistrySandbox();
    // A given key path (backslash separators); whatever is there is removed at the end.
    explicit RegistrySandbox(std::string keyPath);
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    const std::string& keyPath() const { return keyPath_; }

    // Writes a value below root at keyPath, or at keyPath\subkey when subkey is not empty.
    // Fails the running test when it cannot.
    void setValue(HKEY root, std::string_view subkey, std::string_view name, DWORD type,
                  const std::vector<uint8_t>& bytes) const;
    // A text of the given string type, stored in UTF-16 with its terminating NUL.
    void setText(HKEY root, std::string_view subkey, std::string_view name, std::string_view text,
                 DWORD type = REG_SZ) const;
    void createKey(HKEY root, std::string_view subkey) const;
    // Type and bytes of a value, or REG_NONE and nothing when it is absent.
    std::pair<DWORD, std::vector<uint8_t>> value(HKEY root, std::string_view subkey, std::string_view name) const;
    bool keyExists(HKEY root, std::string_view subkey) const;

    // A name no other sandbox of this process or another one uses.
    static std::string UniqueName(std::string_view prefix);

private:
    std::wstring fullPath(std::string_view subkey) const;

    std::string keyPath_;
};
