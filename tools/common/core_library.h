#pragma once
// A plug-in core loaded straight from its file, the way the module loads it: its own folder is
// searched first for the libraries it depends on.
#include <memory>
#include <optional>
#include <string>

#include "parsed.h"
#include "qvcore/core_callback.h"

namespace HostTool {

class CoreLibrary {
public:
    // Refused with the reason when the file does not load or has no PluginCoreCallback.
    static Parsed<std::unique_ptr<CoreLibrary>> Load(const std::string& path);

    qvcore::CoreCallbackFn callback() const { return callback_; }

private:
    struct LibraryRelease {
        void operator()(void* library) const;
    };
    CoreLibrary() = default;

    std::unique_ptr<void, LibraryRelease> library_;
    qvcore::CoreCallbackFn callback_ = nullptr;
};

// A core already loaded into this process (by a module being scanned): the first library that
// exports PluginCoreCallback, with the path it was loaded from. It stays loaded as long as its
// module does.
struct LoadedCore {
    qvcore::CoreCallbackFn callback;
    std::string path;
};
std::optional<LoadedCore> FindLoadedCore();

}  // namespace HostTool
