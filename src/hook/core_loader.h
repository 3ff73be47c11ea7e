#pragma once
// The plug-in core, loaded at most once at a time per process and shared by everything that
// talks to it; released when its last user lets go.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "qvcore/core_callback.h"

struct LibraryFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LoadedLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

class HmoduleWithLoadedCore {
public:
    HmoduleWithLoadedCore(LoadedLibrary module, qvcore::CoreCallbackFn callback, std::string corePath,
                          std::string hookConfig);

    qvcore::CoreCallbackFn callback() const { return callback_; }
    // The path the core was loaded from; shorter than the core's 2048-byte field.
    const std::string& corePath() const { return corePath_; }
    // The hook configuration read when the core was loaded.
    const std::string& hookConfig() const { return hookConfig_; }

private:
    LoadedLibrary module_;
    qvcore::CoreCallbackFn callback_;
    std::string corePath_;
    std::string hookConfig_;
};

using CoreHandle = std::shared_ptr<const HmoduleWithLoadedCore>;

// Where the core is looked for: the "QVCORE" "PATH" resource and the folder of the hook module,
// then the "CorePath" registry value of the product's short name (asked for only when needed).
struct CoreLocation {
    HMODULE hookModule = nullptr;
    std::function<std::optional<std::string>()> shortName;
};

// The live core handle, or a new one loaded now; null (after "Fatal Error" boxes) when the core
// cannot be found or loaded. A failure is not remembered: the next request tries again.
CoreHandle ObtainCoreHandle();
// The same, looking where the location says; shares the process-wide handle with the above.
CoreHandle ObtainCoreHandle(const CoreLocation& location);
