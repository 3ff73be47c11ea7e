/*
 * Maps named, typed values onto the registry. A read resolves the name to a key path and a value
 * name, fetches the raw bytes with their type and decodes them, first below the store's root and
 * then below the machine; if neither gives a usable value, the caller's default or an empty result
 * is returned. Writes meet in writeValue, which works below the store's root alone. Reads ask the
 * virtual RootKey, KeyPath and AccessFlags, while writes and deletions use the members directly,
 * so overriding those methods affects only what is read.
 */
#include "util/config_file.h"

#include <cstring>
#include <optional>

#include "util/config_value_name.h"
#include "util/registry_key.h"
#include "util/text.h"
#include "util/utf.h"

namespace Util {

namespace {

// Counted in wchar_t with the terminator, so a name of up to 1023 units fits.
constexpr DWORD kNameBufferLength = 1024;

// A value as stored, not yet decoded. One that exists without any bytes is still a value; absence
// is expressed by the optional around it.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<uint8_t> bytes;
};

// A value whose size changes between the two queries counts as unreadable.
std::optional<RegistryValue> ReadRegistryValue(HKEY root, const ConfigValueAddress& address, uint32_t accessFlags)
{
    const RegistryKey key = OpenRegistryKey(root, ToUtf16(address.keyPath), KEY_READ | accessFlags);
    if (!key)
        return std::nullopt;
    const std::wstring valueName = ToUtf16(address.valueName);
    RegistryValue value;
    DWORD size = 0;
    // Without a buffer the call reports only type and size, which then set the room for the second
    // call.
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Nothing is left to fetch. DecodeBinary and DecodeString accept such an empty value, while
    // the fixed-size decoders refuse it.
    if (size == 0)
        return value;
    value.bytes.resize(size);
    DWORD type = REG_NONE;
    // Goes in as the room available and comes back as the size found. A value that grew in between
    // makes the call fail; one that shrank is caught by the comparison.
    DWORD reread = size;
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, value.bytes.data(), &reread) != ERROR_SUCCESS ||
        reread != size || type != value.type)
        return std::nullopt;
    return value;
}

std::optional<std::string> DecodeString(const RegistryValue& value)
{
    if (value.type != REG_SZ)
        return std::nullopt;
    // Whole units only: 7 bytes give 3 units. The string adds a terminator of its own, so data
    // stored without one is still bounded, and passing c_str() ends the text at the first NUL,
    // which leaves the stored terminator out.
    std::wstring text(value.bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value.bytes.data(), text.size() * sizeof(wchar_t));
    return ToUtf8(text.c_str());
}

// Copies bytes, so T must be trivially copyable. Type and size must both match; nothing is widened
// or converted.
template <typename T>
std::optional<T> DecodeExact(const RegistryValue& value, DWORD type)
{
    if (value.type != type || value.bytes.size() != sizeof(T))
        return std::nullopt;
    T decoded;
    std::memcpy(&decoded, value.bytes.data(), sizeof(T));
    return decoded;
}

std::optional<float> DecodeFloat(const RegistryValue& value)
{
    // Only a lower bound is set, unlike in DecodeExact: an 8-byte value still decodes, from its
    // first 4 bytes.
    if (value.type != REG_BINARY || value.bytes.size() < sizeof(float))
        return std::nullopt;
    float decoded;
    std::memcpy(&decoded, value.bytes.data(), sizeof(float));
    return decoded;
}

// An empty value decodes to an empty vector, not to absence, so below the user it hides the
// machine's value.
std::optional<std::vector<uint8_t>> DecodeBinary(const RegistryValue& value)
{
    if (value.type != REG_BINARY)
        return std::nullopt;
    return value.bytes;
}

// A read that fails below the store's root (absent, or of another type or size) is tried
// below the machine.
template <typename Decode>
auto ReadWithMachineFallback(const ConfigFile& store, std::string_view name, Decode decode)
    -> decltype(decode(RegistryValue{}))
{
    // Resolved once for both roots, so the machine's value is looked for under the same key path
    // and name as the user's.
    const ConfigValueAddress address = ResolveConfigValueName(store.KeyPath(), name);
    for (HKEY root : {store.RootKey(), HKEY_LOCAL_MACHINE}) {
        // Decoding is part of the attempt: if ReadInt finds a REG_SZ below the user, it goes on to
        // a REG_DWORD below the machine.
        if (const std::optional<RegistryValue> value = ReadRegistryValue(root, address, store.AccessFlags()))
            if (auto decoded = decode(*value))
                return decoded;
    }
    return std::nullopt;
}

enum class NameKind { Subkeys, Values };

// Stops at the first enumeration call that fails, also at a name longer than the buffer.
std::vector<std::string> EnumerateNames(HKEY root, const std::string& keyPath, uint32_t accessFlags, NameKind kind)
{
    std::vector<std::string> names;
    const RegistryKey key = OpenRegistryKey(root, ToUtf16(keyPath), KEY_READ | accessFlags);
    if (!key)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameBufferLength] = {};
        // The call overwrites this with the length of the name found, so it must be reset for each
        // name, or a short one would shrink the room for the next.
        DWORD length = kNameBufferLength;
        const LONG status =
            kind == NameKind::Subkeys
                ? RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr)
                : RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // The normal end of the list arrives here as a status too and is not told apart from a
        // failure; the names gathered so far are returned.
        if (status != ERROR_SUCCESS)
            return names;
        names.push_back(ToUtf8(name));
    }
}

void ListNames(const ConfigFile& store, std::vector<std::string>& names, std::string_view relativePath, NameKind kind)
{
    const std::string keyPath = JoinConfigKeyPath(store.KeyPath(), relativePath);
    // Replaces whatever the caller's vector held. A key that cannot be opened looks the same as
    // one without names, so both lead on to the machine.
    names = EnumerateNames(store.RootKey(), keyPath, store.AccessFlags(), kind);
    if (names.empty())
        names = EnumerateNames(HKEY_LOCAL_MACHINE, keyPath, store.AccessFlags(), kind);
}

}  // namespace

// The registry separates keys by backslashes only, so the path is converted once here.
ConfigFile::ConfigFile(std::string_view keyPath) : keyPath_(ReplaceAll(keyPath, "/", "\\")) {}

ConfigFile::~ConfigFile() = default;

HKEY ConfigFile::RootKey() const { return root_; }

uint32_t ConfigFile::AccessFlags() const { return accessFlags_; }

std::string ConfigFile::KeyPath() const { return keyPath_; }

void ConfigFile::ListSubkeys(std::vector<std::string>& names, std::string_view relativePath) const
{
    ListNames(*this, names, relativePath, NameKind::Subkeys);
}

void ConfigFile::ListValues(std::vector<std::string>& names, std::string_view relativePath) const
{
    ListNames(*this, names, relativePath, NameKind::Values);
}

std::string ConfigFile::ReadString(std::string_view name, std::string_view defaultValue) const
{
    // Absent and empty are folded together here, so one test below covers both.
    const std::string text = ReadWithMachineFallback(*this, name, DecodeString).value_or(std::string());
    return text.empty() ? std::string(defaultValue) : text;
}

bool ConfigFile::WriteString(std::string_view name, std::string_view value)
{
    const std::wstring text = ToUtf16(value);
    // The size is in bytes and includes the terminator, as REG_SZ data requires: "abc" is stored
    // as 8 bytes.
    return writeValue(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

float ConfigFile::ReadFloat(std::string_view name, float defaultValue) const
{
    return ReadWithMachineFallback(*this, name, DecodeFloat).value_or(defaultValue);
}

bool ConfigFile::WriteFloat(std::string_view name, float value)
{
    // The registry has no float type, so the raw bytes are stored in the form DecodeFloat expects.
    return writeValue(name, REG_BINARY, &value, sizeof value);
}

bool ConfigFile::ReadBool(std::string_view name, bool defaultValue) const
{
    const auto decode = [](const RegistryValue& value) { return DecodeExact<uint32_t>(value, REG_DWORD); };
    const std::optional<uint32_t> stored = ReadWithMachineFallback(*this, name, decode);
    // Any non-zero number counts as true, not only the 1 that WriteBool stores.
    return stored ? *stored != 0 : defaultValue;
}

bool ConfigFile::WriteBool(std::string_view name, bool value)
{
    const uint32_t stored = value ? 1 : 0;
    return writeValue(name, REG_DWORD, &stored, sizeof stored);
}

int32_t ConfigFile::ReadInt(std::string_view name, int32_t defaultValue) const
{
    const auto decode = [](const RegistryValue& value) { return DecodeExact<int32_t>(value, REG_DWORD); };
    return ReadWithMachineFallback(*this, name, decode).value_or(defaultValue);
}

bool ConfigFile::WriteInt(std::string_view name, int32_t value)
{
    return writeValue(name, REG_DWORD, &value, sizeof value);
}

int64_t ConfigFile::ReadInt64(std::string_view name, int64_t defaultValue) const
{
    // A number stored by WriteInt is a REG_DWORD and so counts as absent here.
    const auto decode = [](const RegistryValue& value) { return DecodeExact<int64_t>(value, REG_QWORD); };
    return ReadWithMachineFallback(*this, name, decode).value_or(defaultValue);
}

bool ConfigFile::WriteInt64(std::string_view name, int64_t value)
{
    return writeValue(name, REG_QWORD, &value, sizeof value);
}

uint32_t ConfigFile::ReadUInt(std::string_view name, uint32_t defaultValue) const
{
    // WriteInt stores the same type, so a -1 written there reads here as 4294967295.
    const auto decode = [](const RegistryValue& value) { return DecodeExact<uint32_t>(value, REG_DWORD); };
    return ReadWithMachineFallback(*this, name, decode).value_or(defaultValue);
}

bool ConfigFile::WriteUInt(std::string_view name, uint32_t value)
{
    return writeValue(name, REG_DWORD, &value, sizeof value);
}

void ConfigFile::ReadBinary(std::string_view name, std::vector<uint8_t>& bytes) const
{
    bytes = ReadWithMachineFallback(*this, name, DecodeBinary).value_or(std::vector<uint8_t>());
}

bool ConfigFile::WriteBinary(std::string_view name, const std::vector<uint8_t>& bytes)
{
    return WriteBinary(name, bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

bool ConfigFile::WriteBinary(std::string_view name, const void* data, size_t size)
{
    return writeValue(name, REG_BINARY, data, size);
}

bool ConfigFile::DeleteValue(std::string_view name)
{
    const ConfigValueAddress address = ResolveConfigValueName(keyPath_, name);
    // Opens the key without creating it, so deleting from a store that does not exist answers
    // false and leaves no new key behind.
    const RegistryKey key = OpenRegistryKey(root_, ToUtf16(address.keyPath), KEY_WRITE | accessFlags_);
    return key && RegDeleteValueW(key.get(), ToUtf16(address.valueName).c_str()) == ERROR_SUCCESS;
}

bool ConfigFile::DeleteKey(std::string_view name)
{
    // An empty subkey name would make the call delete the containing key itself.
    const ConfigValueAddress address = ResolveConfigValueName(keyPath_, name);
    if (address.valueName.empty())
        return false;
    // This is the containing key: for "Audio/Latency" it is "Audio", and "Latency" is then deleted
    // as a subkey of it.
    const RegistryKey key = OpenRegistryKey(root_, ToUtf16(address.keyPath), KEY_WRITE | accessFlags_);
    return key && RegDeleteKeyW(key.get(), ToUtf16(address.valueName).c_str()) == ERROR_SUCCESS;
}

void ConfigFile::CopyValueFrom(std::string_view name, const ConfigFile& other)
{
    // Only the other store's own root is read, without the machine as a fallback. If nothing is
    // found there, this store's value stays as it was.
    const std::optional<RegistryValue> value =
        ReadRegistryValue(other.RootKey(), ResolveConfigValueName(other.KeyPath(), name), other.AccessFlags());
    if (value)
        writeValue(name, value->type, value->bytes.empty() ? nullptr : value->bytes.data(), value->bytes.size());
}

bool ConfigFile::IsValid() const { return true; }

bool ConfigFile::writeValue(std::string_view name, DWORD type, const void* data, size_t size)
{
    // The registry call takes its length as a DWORD, so the cast below would cut a larger size and
    // store only part of the data.
    if (size > MAXDWORD)
        return false;
    const ConfigValueAddress address = ResolveConfigValueName(keyPath_, name);
    const RegistryKey key = CreateRegistryKey(root_, ToUtf16(address.keyPath), KEY_WRITE | accessFlags_);
    return key && RegSetValueExW(key.get(), ToUtf16(address.valueName).c_str(), 0, type,
                                 static_cast<const BYTE*>(data), static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace Util
