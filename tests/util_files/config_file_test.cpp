/*
 * Checks how a config name turns into a registry key path plus value name, and how the store then
 * reads, writes, lists, copies and deletes at that address. The name tests need no registry. The
 * fixture tests plant raw values through a sandbox below the user and machine roots and ask the
 * store for them, or act through the store and inspect the raw type and bytes afterwards.
 * StoredValue carries that raw form, built by the small helpers at the top. Reads try the user's
 * key before the machine's, while writes, deletes and copies touch the user's side alone.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "support/registry_sandbox.h"
#include "util/config_file.h"
#include "util/config_value_name.h"

namespace {

// Gives the in-memory bytes of a plain value, the form in which the registry holds numbers. On
// little-endian Windows the int32_t 3 becomes {3, 0, 0, 0}. T has to be trivially copyable for the
// memcpy to be valid.
template <typename T>
std::vector<uint8_t> BytesOf(T value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Appends no terminator of its own: L"ab" gives 4 bytes. Callers that want a stored NUL must
// include it in the string, which lets cases describe values with, without or with embedded
// terminators.
std::vector<uint8_t> Utf16Bytes(const std::wstring& text)
{
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    return std::vector<uint8_t>(first, first + text.size() * sizeof(wchar_t));
}

// The raw form of a registry value. The type and the bytes are independent, so a case can pair a
// type with a size that does not suit it, such as a DWORD of two bytes.
struct StoredValue {
    DWORD type;
    std::vector<uint8_t> bytes;
};

// Takes its argument by value so the caller's list stays as it was. Listings are compared in
// sorted form, so the tests do not depend on the order in which keys and values are enumerated.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class ConfigFileTest : public ::testing::Test {
protected:
    void put(HKEY root, const std::optional<StoredValue>& value, std::string_view subkey = {},
             std::string_view name = "Value") const
    {
        if (value)
            sandbox.setValue(root, subkey, name, value->type, value->bytes);
    }

    // Must stay declared before the store, whose initialiser asks the sandbox for its key path;
    // members are constructed in declaration order.
    RegistrySandbox sandbox;
    Util::ConfigFile store{sandbox.keyPath()};
};

// Widens each char to one wchar_t, which is right for ASCII text but would turn a two-byte UTF-8
// character into two characters. The terminator is part of the bytes, so Text("") holds 2 bytes
// and differs from a value of size 0.
StoredValue Text(const std::string& text, DWORD type = REG_SZ)
{
    std::wstring wide(text.begin(), text.end());
    wide.push_back(L'\0');
    return {type, Utf16Bytes(wide)};
}

}  // namespace

// The last unescaped slash of either kind ends the subkey path, and a backslash directly before a
// forward slash makes that slash part of the name. In "x\/y/a\/b" the middle slash splits, giving
// subkey "x/y" and value "a/b". A trailing slash leaves the value name empty, and a leading one
// adds no subkey.
TEST(ConfigValueName, SplitsSubkeyPathAndValueName)
{
    const struct {
        const char* name;
        const char* keyPath;
        const char* valueName;
    } cases[] = {
        {"Latency", "S\\K", "Latency"},
        {"Audio/Latency", "S\\K\\Audio", "Latency"},
        {"Audio\\Latency", "S\\K\\Audio", "Latency"},
        {"a\\/b", "S\\K", "a/b"},
        {"x\\/y/a\\/b", "S\\K\\x/y", "a/b"},
        {"A/B\\C/v", "S\\K\\A\\B\\C", "v"},
        {"Audio/", "S\\K\\Audio", ""},
        {"/v", "S\\K", "v"},
        // Control bytes are plain bytes of a name, never taken for an escaped slash.
        {"a\x07" "b", "S\\K", "a\x07" "b"},
        {"d\x07/v\x07", "S\\K\\d\x07", "v\x07"},
    };
    for (const auto& c : cases) {
        const Util::ConfigValueAddress address = Util::ResolveConfigValueName("S\\K", c.name);
        EXPECT_EQ(address.keyPath, c.keyPath) << c.name;
        EXPECT_EQ(address.valueName, c.valueName) << c.name;
    }
}

// The store's own path gets the same treatment as the name: its forward slash becomes a backslash,
// while byte 0x07 passes through unchanged.
TEST(ConfigValueName, KeepsControlBytesOfTheStoreKeyPath)
{
    const Util::ConfigValueAddress address = Util::ResolveConfigValueName("S\x07K/P", "A/v");
    EXPECT_EQ(address.keyPath, "S\x07K\\P\\A");
    EXPECT_EQ(address.valueName, "v");
}

// What decides the fallback is whether the user's value has an accepted type, not whether it holds
// text. An empty REG_SZ below the user is accepted and stops the search, so the caller's default
// comes back even though the machine has a value. A REG_EXPAND_SZ is refused, and the search goes
// on to the machine.
TEST_F(ConfigFileTest, ReadStringLooksBelowTheUserThenTheMachine)
{
    const struct {
        const char* what;
        std::optional<StoredValue> user;
        std::optional<StoredValue> machine;
        const char* expected;
    } cases[] = {
        {"machine only", std::nullopt, Text("machine"), "machine"},
        {"user before machine", Text("user"), Text("machine"), "user"},
        {"empty user value hides machine", Text(""), Text("machine"), "default"},
        {"size 0 user value hides machine", StoredValue{REG_SZ, {}}, Text("machine"), "default"},
        {"expandable string refused", Text("user", REG_EXPAND_SZ), std::nullopt, "default"},
        {"refused user value falls back", Text("user", REG_EXPAND_SZ), Text("machine"), "machine"},
        {"DWORD refused", StoredValue{REG_DWORD, BytesOf<uint32_t>(7)}, std::nullopt, "default"},
        {"absent", std::nullopt, std::nullopt, "default"},
        {"without terminator", StoredValue{REG_SZ, Utf16Bytes(L"ab")}, std::nullopt, "ab"},
        {"embedded NUL ends the text", StoredValue{REG_SZ, Utf16Bytes(std::wstring(L"a\0b", 4))}, std::nullopt, "a"},
        {"first character NUL", StoredValue{REG_SZ, Utf16Bytes(std::wstring(L"\0b", 3))}, Text("m"), "default"},
        {"non-ASCII", StoredValue{REG_SZ, Utf16Bytes(std::wstring(L"Gr\u00FC\u00DFe", 6))}, std::nullopt,
         "Gr\xC3\xBC\xC3\x9F" "e"},
    };
    for (const auto& c : cases) {
        // A sandbox per row keeps values planted by one case from being found by the next, which
        // matters here because most rows expect something to be absent.
        RegistrySandbox own;
        if (c.user)
            own.setValue(HKEY_CURRENT_USER, {}, "Value", c.user->type, c.user->bytes);
        if (c.machine)
            own.setValue(HKEY_LOCAL_MACHINE, {}, "Value", c.machine->type, c.machine->bytes);
        EXPECT_EQ(Util::ConfigFile(own.keyPath()).ReadString("Value", "default"), c.expected) << c.what;
    }
}

// "Audio/Deep/Value" exists below the machine only, so it shows that the fallback works for nested
// subkeys too. The value named "a/b" is reached through the escaped form; unescaped, the same text
// means value "b" in subkey "a", which does not exist.
TEST_F(ConfigFileTest, NamesReachSubkeysAndEscapedSlashes)
{
    sandbox.setText(HKEY_CURRENT_USER, "Audio", "Latency", "sub");
    sandbox.setText(HKEY_LOCAL_MACHINE, "Audio\\Deep", "Value", "deep machine");
    sandbox.setText(HKEY_CURRENT_USER, {}, "a/b", "escaped");
    EXPECT_EQ(store.ReadString("Audio/Latency", "-"), "sub");
    EXPECT_EQ(store.ReadString("Audio\\Latency", "-"), "sub");
    EXPECT_EQ(store.ReadString("Audio/Deep/Value", "-"), "deep machine");
    EXPECT_EQ(store.ReadString("a\\/b", "-"), "escaped");
    EXPECT_EQ(store.ReadString("a/b", "-"), "-");
}

// Turning every backslash of the sandbox path into a forward slash shows that the constructor
// normalises the whole path, not just the part added here. KeyPath reports the backslash form.
TEST_F(ConfigFileTest, KeyPathWithForwardSlashesNamesTheBackslashKey)
{
    sandbox.setText(HKEY_CURRENT_USER, "A\\B", "Value", "found");
    std::string slashed = sandbox.keyPath() + "/A/B";
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const Util::ConfigFile slashedStore(slashed);
    EXPECT_EQ(slashedStore.KeyPath(), sandbox.keyPath() + "\\A\\B");
    EXPECT_EQ(slashedStore.ReadString("Value", "-"), "found");
    EXPECT_EQ(slashedStore.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(slashedStore.AccessFlags(), 0u);
    EXPECT_TRUE(slashedStore.IsValid());
}

// A 32-bit read wants a REG_DWORD of 4 bytes and a 64-bit read a REG_QWORD; neither converts from
// the other, hence the 42 defaults in the table. ReadUInt reinterprets the same bits, so -5 reads
// as 0xFFFFFFFB. A value of the right type but the wrong size counts as refused, and the machine's
// 8 is used instead.
TEST_F(ConfigFileTest, IntegerReadsAcceptOnlyTheirExactTypeAndSize)
{
    const StoredValue dword{REG_DWORD, BytesOf<int32_t>(-5)};
    const StoredValue qword{REG_QWORD, BytesOf<int64_t>(0x123456789LL)};
    const StoredValue shortDword{REG_DWORD, {1, 0}};
    // Four bytes, the size of a DWORD, so that the type alone is the reason for refusing it.
    const StoredValue binary4{REG_BINARY, BytesOf<int32_t>(3)};
    const StoredValue machineDword{REG_DWORD, BytesOf<int32_t>(8)};
    const struct {
        const char* what;
        std::optional<StoredValue> user;
        std::optional<StoredValue> machine;
        int32_t readInt;
        int64_t readInt64;
        uint32_t readUInt;
        bool readBool;
    } cases[] = {
        {"DWORD", dword, std::nullopt, -5, 42, 0xFFFFFFFBu, true},
        {"QWORD", qword, std::nullopt, 42, 0x123456789LL, 42u, false},
        {"DWORD of two bytes falls back", shortDword, machineDword, 8, 42, 8u, true},
        {"binary refused", binary4, std::nullopt, 42, 42, 42u, false},
        {"zero is false", StoredValue{REG_DWORD, BytesOf<int32_t>(0)}, std::nullopt, 0, 42, 0u, false},
        {"absent", std::nullopt, std::nullopt, 42, 42, 42u, false},
    };
    for (const auto& c : cases) {
        RegistrySandbox own;
        if (c.user)
            own.setValue(HKEY_CURRENT_USER, {}, "Value", c.user->type, c.user->bytes);
        if (c.machine)
            own.setValue(HKEY_LOCAL_MACHINE, {}, "Value", c.machine->type, c.machine->bytes);
        const Util::ConfigFile ownStore(own.keyPath());
        EXPECT_EQ(ownStore.ReadInt("Value", 42), c.readInt) << c.what;
        EXPECT_EQ(ownStore.ReadInt64("Value", 42), c.readInt64) << c.what;
        EXPECT_EQ(ownStore.ReadUInt("Value", 42), c.readUInt) << c.what;
        EXPECT_EQ(ownStore.ReadBool("Value", false), c.readBool) << c.what;
    }
}

// Floats are kept as REG_BINARY. Extra bytes are ignored, fewer than four give the default, and a
// DWORD is refused even when its four bytes would form the expected float.
TEST_F(ConfigFileTest, ReadFloatTakesTheFirstFourBinaryBytes)
{
    std::vector<uint8_t> eightBytes = BytesOf<float>(2.5f);
    // The trailing nines would change the result if the read took the last four bytes or treated
    // all eight as a double.
    eightBytes.insert(eightBytes.end(), {9, 9, 9, 9});
    const struct {
        const char* what;
        StoredValue user;
        float expected;
    } cases[] = {
        {"four bytes", {REG_BINARY, BytesOf<float>(1.5f)}, 1.5f},
        {"eight bytes", {REG_BINARY, eightBytes}, 2.5f},
        {"two bytes", {REG_BINARY, {0, 0}}, -1.0f},
        {"DWORD refused", {REG_DWORD, BytesOf<float>(1.5f)}, -1.0f},
    };
    for (const auto& c : cases) {
        RegistrySandbox own;
        own.setValue(HKEY_CURRENT_USER, {}, "Value", c.user.type, c.user.bytes);
        EXPECT_EQ(Util::ConfigFile(own.keyPath()).ReadFloat("Value", -1.0f), c.expected) << c.what;
    }
}

// Writes through the store first, then checks the raw values, then reads some of them back.
// Checking the raw form separately matters because a matching mistake in a write and its read
// would cancel out in a round trip.
TEST_F(ConfigFileTest, WritesStoreTheirTypeBelowTheUserOnly)
{
    EXPECT_TRUE(store.WriteString("Text", "h\xC3\xA9"));
    EXPECT_TRUE(store.WriteFloat("Float", 0.25f));
    EXPECT_TRUE(store.WriteBool("Bool", true));
    EXPECT_TRUE(store.WriteInt("Int", -7));
    // Needs more than 32 bits, so a write or read that cut the value to a DWORD would show.
    EXPECT_TRUE(store.WriteInt64("Int64", -0x100000001LL));
    EXPECT_TRUE(store.WriteUInt("UInt", 0xFFFFFFFEu));
    EXPECT_TRUE(store.WriteBinary("Binary", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(store.WriteBinary("Empty", std::vector<uint8_t>{}));
    // Neither New nor Sub exists yet, so the write has to create the path as well as the value.
    EXPECT_TRUE(store.WriteInt("New/Sub/Int", 5));

    const struct {
        const char* subkey;
        const char* name;
        StoredValue expected;
    } cases[] = {
        {"", "Text", Text("h\xC3\xA9") /* replaced below */},
        {"", "Float", {REG_BINARY, BytesOf<float>(0.25f)}},
        {"", "Bool", {REG_DWORD, BytesOf<uint32_t>(1)}},
        {"", "Int", {REG_DWORD, BytesOf<int32_t>(-7)}},
        {"", "Int64", {REG_QWORD, BytesOf<int64_t>(-0x100000001LL)}},
        {"", "UInt", {REG_DWORD, BytesOf<uint32_t>(0xFFFFFFFEu)}},
        {"", "Binary", {REG_BINARY, {1, 2, 3}}},
        {"", "Empty", {REG_BINARY, {}}},
        {"New\\Sub", "Int", {REG_DWORD, BytesOf<int32_t>(5)}},
    };
    for (const auto& c : cases) {
        const auto [type, bytes] = sandbox.value(HKEY_CURRENT_USER, c.subkey, c.name);
        EXPECT_EQ(type, c.expected.type) << c.name;
        // The expected row built by Text would hold two characters for the two UTF-8 bytes of the
        // accented letter. The real expectation is one UTF-16 character, so this row is compared
        // with h, U+00E9 and the terminator: 3 characters, 6 bytes.
        if (std::string_view(c.name) == "Text")
            EXPECT_EQ(bytes, Utf16Bytes(std::wstring(L"h\u00E9", 3))) << c.name;
        else
            EXPECT_EQ(bytes, c.expected.bytes) << c.name;
        // The sandbox reports REG_NONE for a value that is not there, so this shows that the write
        // left the machine's side untouched.
        EXPECT_EQ(sandbox.value(HKEY_LOCAL_MACHINE, c.subkey, c.name).first, static_cast<DWORD>(REG_NONE)) << c.name;
    }

    EXPECT_EQ(store.ReadString("Text", "-"), "h\xC3\xA9");
    EXPECT_EQ(store.ReadFloat("Float", 0), 0.25f);
    EXPECT_EQ(store.ReadInt64("Int64", 0), -0x100000001LL);
    EXPECT_EQ(store.ReadUInt("UInt", 0), 0xFFFFFFFEu);
}

// The caller's vector is replaced, not appended to: three nines become {4, 5}. A value of another
// type and a missing value both clear it, so old contents cannot be mistaken for a result.
TEST_F(ConfigFileTest, ReadBinaryTakesTheBytesOrEmpties)
{
    sandbox.setValue(HKEY_LOCAL_MACHINE, {}, "Machine", REG_BINARY, {4, 5});
    sandbox.setValue(HKEY_CURRENT_USER, {}, "Text", REG_SZ, Text("x").bytes);
    // Longer than the stored value, so leftovers of the old contents would be noticed.
    std::vector<uint8_t> bytes{9, 9, 9};
    store.ReadBinary("Machine", bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    store.ReadBinary("Text", bytes);
    EXPECT_TRUE(bytes.empty());
    bytes = {9};
    store.ReadBinary("Absent", bytes);
    EXPECT_TRUE(bytes.empty());
}

// The two roots are not merged. The user's key has subkeys of its own, so Machine and Group stay
// out of the top-level list, yet "Group" is listed from the machine because the user has nothing
// there. Subkeys and values are decided separately for each path.
TEST_F(ConfigFileTest, ListingsTakeTheMachineOnlyWhenTheUserHasNone)
{
    sandbox.createKey(HKEY_CURRENT_USER, "UserA");
    sandbox.createKey(HKEY_CURRENT_USER, "UserB");
    sandbox.createKey(HKEY_LOCAL_MACHINE, "Machine");
    sandbox.createKey(HKEY_LOCAL_MACHINE, "Group\\Inner");
    sandbox.setText(HKEY_CURRENT_USER, {}, "u1", "x");
    sandbox.setText(HKEY_LOCAL_MACHINE, {}, "m1", "x");
    sandbox.setText(HKEY_LOCAL_MACHINE, "Group", "g1", "x");
    sandbox.setText(HKEY_LOCAL_MACHINE, "Group", "g2", "x");

    const struct {
        bool subkeys;
        const char* relativePath;
        std::vector<std::string> expected;
    } cases[] = {
        {true, "", {"UserA", "UserB"}},
        {true, "Group", {"Inner"}},
        {true, "Missing", {}},
        {false, "", {"u1"}},
        {false, "Group", {"g1", "g2"}},
        {false, "UserA", {}},
    };
    for (const auto& c : cases) {
        // The initial entry must be gone in every row, including those that expect an empty list.
        std::vector<std::string> names{"stale"};
        if (c.subkeys)
            store.ListSubkeys(names, c.relativePath);
        else
            store.ListValues(names, c.relativePath);
        EXPECT_EQ(Sorted(names), c.expected) << (c.subkeys ? "subkeys of " : "values of ") << c.relativePath;
    }
}

// Once the user's value is gone, the machine's value shows through in reads. The second delete
// returns false although a read still finds text, because deletion does not fall back to the
// machine.
TEST_F(ConfigFileTest, DeleteValueRemovesTheUsersValueOnly)
{
    sandbox.setText(HKEY_CURRENT_USER, "Sub", "Value", "user");
    sandbox.setText(HKEY_LOCAL_MACHINE, "Sub", "Value", "machine");
    EXPECT_TRUE(store.DeleteValue("Sub/Value"));
    EXPECT_EQ(sandbox.value(HKEY_CURRENT_USER, "Sub", "Value").first, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(store.ReadString("Sub/Value", "-"), "machine");
    EXPECT_FALSE(store.DeleteValue("Sub/Value"));
    EXPECT_FALSE(store.DeleteValue("Missing/Value"));
}

// Just the last component of the name is removed, so deleting "Parent/Child" leaves Parent in
// place. The machine's Plain survives, and a second delete of Plain returns false.
TEST_F(ConfigFileTest, DeleteKeyRemovesTheNamedSubkey)
{
    sandbox.createKey(HKEY_CURRENT_USER, "Parent\\Child");
    sandbox.createKey(HKEY_CURRENT_USER, "Plain");
    sandbox.createKey(HKEY_LOCAL_MACHINE, "Plain");
    EXPECT_TRUE(store.DeleteKey("Parent/Child"));
    EXPECT_FALSE(sandbox.keyExists(HKEY_CURRENT_USER, "Parent\\Child"));
    EXPECT_TRUE(sandbox.keyExists(HKEY_CURRENT_USER, "Parent"));
    EXPECT_TRUE(store.DeleteKey("Plain"));
    EXPECT_FALSE(sandbox.keyExists(HKEY_CURRENT_USER, "Plain"));
    EXPECT_TRUE(sandbox.keyExists(HKEY_LOCAL_MACHINE, "Plain"));
    EXPECT_FALSE(store.DeleteKey("Plain"));
    // The trailing slash leaves an empty last component, which names no subkey. The call has to
    // refuse it instead of deleting Parent itself.
    EXPECT_FALSE(store.DeleteKey("Parent/"));
    EXPECT_TRUE(sandbox.keyExists(HKEY_CURRENT_USER, "Parent"));
}

// The copy is raw: an expandable string keeps its type and unexpanded text, and a DWORD of three
// bytes arrives with three bytes, although the typed reads refuse both. The source is looked up
// below its own root, the user, with no fallback to the machine.
TEST_F(ConfigFileTest, CopyValueFromTakesTypeAndBytesOfTheOtherStoresRoot)
{
    RegistrySandbox otherSandbox;
    const Util::ConfigFile other(otherSandbox.keyPath());
    const StoredValue expandable = Text("%PATH%", REG_EXPAND_SZ);
    otherSandbox.setValue(HKEY_CURRENT_USER, "Sub", "Expand", expandable.type, expandable.bytes);
    otherSandbox.setValue(HKEY_CURRENT_USER, {}, "Odd", REG_DWORD, {1, 2, 3});
    otherSandbox.setText(HKEY_LOCAL_MACHINE, {}, "MachineOnly", "m");

    store.CopyValueFrom("Sub/Expand", other);
    store.CopyValueFrom("Odd", other);
    store.CopyValueFrom("MachineOnly", other);
    store.CopyValueFrom("Absent", other);

    const auto copied = sandbox.value(HKEY_CURRENT_USER, "Sub", "Expand");
    EXPECT_EQ(copied.first, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(copied.second, expandable.bytes);
    const auto odd = sandbox.value(HKEY_CURRENT_USER, {}, "Odd");
    EXPECT_EQ(odd.first, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(odd.second, (std::vector<uint8_t>{1, 2, 3}));
    // Neither a value found only below the source's machine key nor one missing altogether may
    // leave an empty entry behind in the target.
    EXPECT_EQ(sandbox.value(HKEY_CURRENT_USER, {}, "MachineOnly").first, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(sandbox.value(HKEY_CURRENT_USER, {}, "Absent").first, static_cast<DWORD>(REG_NONE));
}
