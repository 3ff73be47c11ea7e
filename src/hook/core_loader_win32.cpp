#include "hook/core_loader.h"

#include <fmt/format.h>

#include <mutex>
#include <string_view>

#include "hook/core_path_rules.h"
#include "hook/fatal_error_box.h"
#include "hook/hook_config_resource.h"
#include "hook/hook_resource.h"
#include "hook/own_module.h"
#include "hook/short_name.h"
#include "util/config_file.h"
#include "util/file.h"
#include "util/module_directory.h"
#include "util/mutex.h"
#include "util/utf.h"

using namespace qvcore;

namespace {

// Reads the thread's last error itself, so a call that may change that value must not come between
// the failing call and this one.
void ShowCoreMessage(std::string_view messageTemplate, std::string_view path = {})
{
    ShowFatalErrors({CoreMessage(messageTemplate, GetLastError(), path)});
}

// Only existence is tested and the first hit wins. If that file then fails to load, the later
// candidates are not tried.
std::optional<std::string> FirstExisting(const std::vector<Util::Path>& candidates)
{
    for (const Util::Path& candidate : candidates)
        if (Util::File(candidate).Exists())
            return Util::Path::NativeString(candidate.String());
    return std::nullopt;
}

// Every problem but a missing resource or file is shown; the registry is tried after it anyway.
std::optional<std::string> CorePathFromResource(HMODULE hookModule)
{
    const ResourceLookup resource = LookUpResource(hookModule, "QVCORE", "PATH");
    switch (resource.status) {
    case ResourceLookup::Status::NotFound:
        return std::nullopt;
    case ResourceLookup::Status::CantLoad:
        ShowCoreMessage(kCorePathResourceCantLoadMessage);
        return std::nullopt;
    case ResourceLookup::Status::CantLock:
        ShowCoreMessage(kCorePathResourceCantLockMessage);
        return std::nullopt;
    case ResourceLookup::Status::Found:
        break;
    }
    const CorePathResourceText path = ReadCorePathResourceBytes(resource.bytes);
    if (path.problem) {
        ShowCoreMessage(*path.problem);
        return std::nullopt;
    }
    return FirstExisting(CorePathCandidates(path.text, Util::ModuleDirectory(hookModule)));
}

std::optional<std::string> CorePathFromRegistry(const CoreLocation& location)
{
    // An empty shortName function counts as no name, which skips the registry lookup.
    const std::optional<std::string> shortName = location.shortName ? location.shortName() : std::nullopt;
    if (!shortName)
        return std::nullopt;
    const Util::ConfigFile store(fmt::format(kCoreRegistryKeyTemplate, *shortName));
    // The empty default makes a missing value and an empty one end the same way, as no path.
    const std::string corePath = store.ReadString(kCorePathValueName, "");
    if (corePath.empty())
        return std::nullopt;
    return FirstExisting({Util::Path(corePath)});
}

CoreHandle LoadCore(const CoreLocation& location)
{
    std::optional<std::string> corePath = CorePathFromResource(location.hookModule);
    if (!corePath)
        corePath = CorePathFromRegistry(location);
    if (!corePath) {
        ShowCoreMessage(kCoreNotFoundMessage);
        return nullptr;
    }

    // The path is absolute: the libraries the core imports are looked for in its own folder first,
    // where a vendor ships them, not only in the host's.
    LoadedLibrary library(LoadLibraryExW(Util::ToUtf16(*corePath).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    // From here on the unique_ptr owns the library, so each early return below unloads it again.
    if (!library) {
        ShowCoreMessage(kCoreLoadFailedMessage, *corePath);
        return nullptr;
    }
    // The comparison leaves room for the terminating NUL: in a 2048-byte field a path of 2047
    // bytes fits and one of 2048 is refused.
    if (corePath->size() >= kCorePathFieldSize) {
        ShowFatalErrors({std::string(kCorePathTooLongMessage)});
        return nullptr;
    }
    const auto callback = reinterpret_cast<CoreCallbackFn>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "PluginCoreCallback")));
    if (!callback) {
        ShowCoreMessage(kCoreInvalidMessage, *corePath);
        return nullptr;
    }
    // An empty text is a valid configuration. Only nullopt ends the load, and its message has
    // already been shown.
    std::optional<std::string> hookConfig = ReadHookConfigResource(location.hookModule);
    if (!hookConfig)
        return nullptr;
    return std::make_shared<const HmoduleWithLoadedCore>(std::move(library), callback, std::move(*corePath),
                                                         std::move(*hookConfig));
}

}  // namespace

// Takes over the library, which is freed with the last handle. The callback points into that
// library, so a caller must keep its handle for as long as it uses the callback.
HmoduleWithLoadedCore::HmoduleWithLoadedCore(LoadedLibrary module, CoreCallbackFn callback, std::string corePath,
                                             std::string hookConfig)
    : module_(std::move(module)), callback_(callback), corePath_(std::move(corePath)),
      hookConfig_(std::move(hookConfig))
{
}

CoreHandle ObtainCoreHandle(const CoreLocation& location)
{
    // Held through the whole load, messages included: a second thread waits for the first.
    static Util::Mutex mutex;
    // A weak pointer does not keep the core loaded: once the last user lets go, the next request
    // loads it afresh. While a handle is live it is returned whatever location is asked for.
    static std::weak_ptr<const HmoduleWithLoadedCore> current;
    std::lock_guard<Util::Mutex> lock(mutex);
    if (CoreHandle live = current.lock())
        return live;
    CoreHandle loaded = LoadCore(location);
    current = loaded;
    return loaded;
}

CoreHandle ObtainCoreHandle() { return ObtainCoreHandle(CoreLocation{OwnModule(), ShortName}); }
