/*
 * Gives a test one key path under two registry roots and helpers to write and read below it.
 * Construction deletes what is at the path and creates the key empty, so a test starts from a
 * known state, and destruction deletes the tree again. The helpers take the root and an optional
 * subkey and build the path through fullPath. Write failures are reported as test failures, while
 * failed reads come back as an empty result.
 */
#include "support/registry_sandbox.h"

#include <gtest/gtest.h>

#include <atomic>

#include "util/registry_key.h"
#include "util/utf.h"

namespace {

const HKEY kRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

}  // namespace

RegistrySandbox::RegistrySandbox() : RegistrySandbox("SOFTWARE\\QvHookTests\\" + UniqueName("sandbox")) {}

RegistrySandbox::RegistrySandbox(std::string keyPath) : keyPath_(std::move(keyPath))
{
    for (HKEY root : kRoots) {
        // The result is ignored, since there is usually nothing to delete yet.
        RegDeleteTreeW(root, Util::ToUtf16(keyPath_).c_str());
        createKey(root, {});
    }
}

RegistrySandbox::~RegistrySandbox()
{
    // With a subkey name the whole tree goes, the key itself included.
    for (HKEY root : kRoots)
        RegDeleteTreeW(root, Util::ToUtf16(keyPath_).c_str());
}

std::wstring RegistrySandbox::fullPath(std::string_view subkey) const
{
    std::string path = keyPath_;
    if (!subkey.empty())
        path.append("\\").append(subkey);
    return Util::ToUtf16(path);
}

void RegistrySandbox::createKey(HKEY root, std::string_view subkey) const
{
    // A failed assertion returns from this function only: the test is marked as failed but its
    // caller carries on.
    ASSERT_TRUE(Util::CreateRegistryKey(root, fullPath(subkey), KEY_WRITE)) << keyPath_ << "\\" << subkey;
}

void RegistrySandbox::setValue(HKEY root, std::string_view subkey, std::string_view name, DWORD type,
                               const std::vector<uint8_t>& bytes) const
{
    const Util::RegistryKey key = Util::CreateRegistryKey(root, fullPath(subkey), KEY_WRITE);
    ASSERT_TRUE(key) << keyPath_ << "\\" << subkey;
    // A value without bytes is written with a null pointer and size 0, which stores it with its
    // type and no data.
    ASSERT_EQ(RegSetValueExW(key.get(), Util::ToUtf16(name).c_str(), 0, type, bytes.empty() ? nullptr : bytes.data(),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << name;
}

void RegistrySandbox::setText(HKEY root, std::string_view subkey, std::string_view name, std::string_view text,
                              DWORD type) const
{
    const std::wstring wide = Util::ToUtf16(text);
    const auto* first = reinterpret_cast<const uint8_t*>(wide.c_str());
    // The size is in bytes and includes the terminating NUL: "ab" gives (2 + 1) * 2 = 6 bytes.
    setValue(root, subkey, name, type, std::vector<uint8_t>(first, first + (wide.size() + 1) * sizeof(wchar_t)));
}

std::pair<DWORD, std::vector<uint8_t>> RegistrySandbox::value(HKEY root, std::string_view subkey,
                                                              std::string_view name) const
{
    const Util::RegistryKey key = Util::OpenRegistryKey(root, fullPath(subkey), KEY_READ);
    const std::wstring valueName = Util::ToUtf16(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query only asks for type and size, the second fetches the data. A key that cannot
    // be opened gives the same answer as a missing value.
    if (!key || RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {REG_NONE, {}};
    std::vector<uint8_t> bytes(size);
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
        return {REG_NONE, {}};
    // The second query sets size to what it really delivered, so the buffer is cut to that.
    bytes.resize(size);
    return {type, bytes};
}

bool RegistrySandbox::keyExists(HKEY root, std::string_view subkey) const
{
    return static_cast<bool>(Util::OpenRegistryKey(root, fullPath(subkey), KEY_READ));
}

// The process number separates running processes, the counter separates calls within one, and the
// clock value separates a later process that gets the same number. "sandbox" in process 1234 at
// tick 5678 first gives "sandbox1234_5678_0".
std::string RegistrySandbox::UniqueName(std::string_view prefix)
{
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return std::string(prefix) + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(now.QuadPart) + "_" +
           std::to_string(counter++);
}
