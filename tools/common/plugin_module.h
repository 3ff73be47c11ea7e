#pragma once
// A VST 3 module file loaded for the life of the object, with its class factory.
#include <memory>
#include <string>

#include "parsed.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

namespace HostTool {

class PluginModule {
public:
    // Loads the file and asks it for its factory; refused with the reason when either fails.
    static Parsed<std::unique_ptr<PluginModule>> Load(const std::string& path);
    // A bundle folder stands for the module file inside it, as hosts take it; any other path is
    // the module's own.
    static std::string FileOf(const std::string& path);

    Steinberg::IPluginFactory* factory() const { return factory_; }

private:
    struct LibraryRelease {
        void operator()(void* library) const;  // ExitDll when exported, then FreeLibrary
    };
    PluginModule() = default;

    // Declared first so that it goes last: the factory must be released while the code is there.
    std::unique_ptr<void, LibraryRelease> library_;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

}  // namespace HostTool
