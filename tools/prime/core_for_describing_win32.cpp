/*
 * Makes the core findable for a primed module and undoes temporary changes through destructors.
 * PlaceCoreForDescribing picks one of two holders: CoreInRegistry when the options carry no core
 * path, otherwise CoreOnPath, which covers a core that is already there, one copied for good and
 * one copied for a while. The caller keeps the returned object alive while the module is loaded,
 * because destroying it removes a temporary copy or puts the registry back.
 */
#include "core_for_describing.h"

#include <windows.h>

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "hook/core_path_rules.h"
#include "util/file.h"
#include "util/registry_key.h"
#include "util/utf.h"

namespace {

// Reads the thread's last error, so it has to be called right after the failing call, before
// another one can overwrite it.
std::string SystemError(const std::string& what) { return what + " failed, system error " + std::to_string(GetLastError()); }

bool SameFile(const std::string& a, const std::string& b)
{
    return Util::Path::NativeString(a) == Util::Path::NativeString(b);
}

// The last argument FALSE lets the copy replace a file that already exists at the target.
bool CopyCore(const std::string& from, const std::string& to)
{
    return CopyFileW(Util::ToUtf16(Util::Path::NativeString(from)).c_str(),
                     Util::ToUtf16(Util::Path::NativeString(to)).c_str(), FALSE);
}

// The core where the "PATH" resource finds it, or an installed core the module would load first.
class CoreOnPath : public CoreForDescribing {
public:
    // With temporary set, the object owns the file at path and deletes it at the end. Without it,
    // the file is only described.
    CoreOnPath(std::string path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
    ~CoreOnPath() override
    {
        if (temporary_)
            DeleteFileW(Util::ToUtf16(Util::Path::NativeString(path_)).c_str());
    }
    std::string describe() const override
    {
        return Util::Path::NativeString(path_) + (temporary_ ? " (for the module info only)" : "");
    }

private:
    std::string path_;
    bool temporary_;
};

// A registry value below the current user for the time of the object.
class CoreInRegistry : public CoreForDescribing {
public:
    // Touches nothing yet. The work is in set(), which can return an error text where a
    // constructor could not.
    CoreInRegistry(std::wstring key, std::string corePath) : key_(std::move(key)), corePath_(std::move(corePath)) {}
    ~CoreInRegistry() override { restore(); }

    std::string set()
    {
        // Both questions must come before the key is created: creating a key also creates its
        // missing parents, and afterwards it could no longer be told which of them restore() has
        // to remove.
        parentExisted_ = Util::OpenRegistryKey(HKEY_CURRENT_USER, parent(), KEY_READ) != nullptr;
        keyExisted_ = Util::OpenRegistryKey(HKEY_CURRENT_USER, key_, KEY_READ) != nullptr;
        Util::RegistryKey key = Util::CreateRegistryKey(HKEY_CURRENT_USER, key_, KEY_READ | KEY_WRITE);
        if (!key)
            return SystemError("Creating the registry key");
        DWORD type = 0;
        DWORD size = 0;
        // The first query yields the size, the second the bytes. The type is kept with them, so
        // the value goes back unchanged even if it was not a plain string. When there is no value,
        // previous_ stays empty and restore() deletes ours.
        if (RegQueryValueExW(key.get(), kValue.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<BYTE> bytes(size);
            if (RegQueryValueExW(key.get(), kValue.c_str(), nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS)
                previous_ = Previous{type, std::move(bytes)};
        }
        const std::wstring text = Util::ToUtf16(Util::Path::NativeString(corePath_));
        // Set before the write, so that a failed write still has restore() remove a key created
        // above.
        changed_ = true;
        // The size is in bytes and includes the terminating NUL: a path of 10 characters takes (10
        // + 1) * 2 = 22 bytes.
        if (RegSetValueExW(key.get(), kValue.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
            return SystemError("Writing the registry value");
        return {};
    }

    std::string describe() const override
    {
        return "HKEY_CURRENT_USER\\" + Util::ToUtf8(key_.c_str()) + " CorePath = " +
               Util::Path::NativeString(corePath_) + " (for the module info only)";
    }

private:
    struct Previous {
        DWORD type;
        std::vector<BYTE> bytes;
    };

    // Puts back the earlier value or deletes ours, then removes the keys that did not exist
    // before. Does nothing if set() never got as far as writing.
    void restore() const
    {
        if (!changed_)
            return;
        if (Util::RegistryKey key = Util::OpenRegistryKey(HKEY_CURRENT_USER, key_, KEY_WRITE)) {
            if (previous_)
                RegSetValueExW(key.get(), kValue.c_str(), 0, previous_->type, previous_->bytes.data(),
                               static_cast<DWORD>(previous_->bytes.size()));
            else
                RegDeleteValueW(key.get(), kValue.c_str());
        }
        // The product's key goes before its parent, because RegDeleteKeyW does not delete a key
        // that still has subkeys. For the same reason a parent that gained another subkey
        // meanwhile survives.
        if (!keyExisted_)
            RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
        if (!parentExisted_)
            RegDeleteKeyW(HKEY_CURRENT_USER, parent().c_str());
    }

    // Cuts the last part off the key: "A\B\C" gives "A\B".
    std::wstring parent() const { return key_.substr(0, key_.rfind(L'\\')); }

    const std::wstring kValue = Util::ToUtf16(kCorePathValueName);
    std::wstring key_;
    std::string corePath_;
    bool parentExisted_ = false;  // the maker's key, which holds every product's
    bool keyExisted_ = false;
    bool changed_ = false;
    std::optional<Previous> previous_;
};

PlacedCore Placed(std::unique_ptr<CoreForDescribing> core) { return {std::move(core), {}}; }
PlacedCore Failed(std::string error) { return {nullptr, std::move(error)}; }

}  // namespace

// Needs options.bundle to be set, since the core file is taken from it.
PlacedCore PlaceCoreForDescribing(const PrimeOptions& options, const std::string& moduleFolder)
{
    const std::string& core = options.bundle->core;
    if (!options.corePath) {
        auto inRegistry = std::make_unique<CoreInRegistry>(
            Util::ToUtf16(fmt::format(kCoreRegistryKeyTemplate, options.shortName)), core);
        // On failure inRegistry is destroyed on return, which undoes whatever set() had already
        // changed.
        if (std::string error = inRegistry->set(); !error.empty())
            return Failed(error);
        return Placed(std::move(inRegistry));
    }
    const std::vector<Util::Path> candidates = CorePathCandidates(*options.corePath, moduleFolder);
    // "Core.dll" is a bare name, while "Maker/Core.dll" and "Maker\Core.dll" are not. The
    // distinction decides below whether the copy stays in the bundle.
    const bool bareName = options.corePath->find_first_of("/\\") == std::string::npos;
    if (!bareName && candidates.size() < 2)
        return Failed("The core path " + *options.corePath + " names a folder, not a file");
    // A core already at the first candidate is left alone and not owned: false keeps the
    // destructor from deleting an installed file.
    if (!bareName && Util::File(candidates.front()).Exists())
        return Placed(std::make_unique<CoreOnPath>(candidates.front().String(), false));
    const std::string& target = candidates.back().String();
    if (!SameFile(core, target) && !CopyCore(core, target))
        return Failed(SystemError("Copying the core to " + Util::Path::NativeString(target)));
    // A bare name makes the copy part of the bundle, so it is not temporary; a path with folders
    // makes it temporary.
    return Placed(std::make_unique<CoreOnPath>(target, !bareName));
}
