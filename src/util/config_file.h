#pragma once
// A small key/value store in the registry. Reads look below the current user first and then
// below the machine; writes and deletions go below the current user only. No key stays open
// between calls. Names may carry a relative subkey path ("Audio/Latency"; "\/" is a literal "/").
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Util {

class ConfigFile {
public:
    // "/" in the key path count as separators.
    explicit ConfigFile(std::string_view keyPath);

    virtual HKEY RootKey() const;
    virtual uint32_t AccessFlags() const;
    virtual std::string KeyPath() const;
    // Names of the subkeys (values) of the store's key, or of its relative subkey path; the
    // machine's are listed only when the current user has none.
    virtual void ListSubkeys(std::vector<std::string>& names, std::string_view relativePath) const;
    virtual void ListValues(std::vector<std::string>& names, std::string_view relativePath) const;
    // REG_SZ only; an empty text (also an empty value below the current user) gives the default.
    virtual std::string ReadString(std::string_view name, std::string_view defaultValue) const;
    virtual bool WriteString(std::string_view name, std::string_view value);
    // The first four bytes of a REG_BINARY value; shorter values count as absent.
    virtual float ReadFloat(std::string_view name, float defaultValue) const;
    virtual bool WriteFloat(std::string_view name, float value);
    virtual bool ReadBool(std::string_view name, bool defaultValue) const;
    virtual bool WriteBool(std::string_view name, bool value);
    virtual int32_t ReadInt(std::string_view name, int32_t defaultValue) const;
    virtual bool WriteInt(std::string_view name, int32_t value);
    virtual int64_t ReadInt64(std::string_view name, int64_t defaultValue) const;
    virtual bool WriteInt64(std::string_view name, int64_t value);
    virtual uint32_t ReadUInt(std::string_view name, uint32_t defaultValue) const;
    virtual bool WriteUInt(std::string_view name, uint32_t value);
    // Empties the bytes when the value is absent.
    virtual void ReadBinary(std::string_view name, std::vector<uint8_t>& bytes) const;
    virtual bool WriteBinary(std::string_view name, const std::vector<uint8_t>& bytes);
    virtual bool WriteBinary(std::string_view name, const void* data, size_t size);
    virtual bool DeleteValue(std::string_view name);
    // Deletes the subkey named by the name's last component (it must have no subkeys).
    virtual bool DeleteKey(std::string_view name);
    // The value of that name in the other store's root, of any type, written into this store.
    virtual void CopyValueFrom(std::string_view name, const ConfigFile& other);
    virtual bool IsValid() const;
    virtual ~ConfigFile();

private:
    bool writeValue(std::string_view name, DWORD type, const void* data, size_t size);

    std::string keyPath_;
    HKEY root_ = HKEY_CURRENT_USER;
    uint32_t accessFlags_ = 0;
};

}  // namespace Util
