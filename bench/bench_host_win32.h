#pragma once
// The host side of the benchmarks: a clock, the primed module and its core as the program loads
// them, and components created the way a host creates them.
#include <windows.h>

#include <cstdint>
#include <string>

#include "bench_core.h"
#include "qvcore/core_callback.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

int64_t ClockTicks();
double TicksToNs(int64_t ticks);

// A loaded library, freed when the object goes.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
    ~LoadedLibrary()
    {
        if (module_)
            FreeLibrary(module_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    HMODULE get() const { return module_; }
    // Unloads it now (once).
    void free()
    {
        if (module_)
            FreeLibrary(module_);
        module_ = nullptr;
    }

private:
    HMODULE module_;
};

// Loads, for the life of the program, the system libraries every host has loaded before it scans
// (a host is a windowed program): a scan then costs what it costs in a host.
void LoadHostSystemLibraries();

// Paths beside the program: the core, and the module primed for it (made by PrimeBenchModule).
std::wstring BenchFilePath(const std::wstring& name);
std::wstring BenchCorePath();
std::wstring BenchModulePath();
bool PrimeBenchModule(std::string* error);
// A copy of the module at path primed for the bench core with the given hook configuration.
bool PrimeBenchModuleCopy(const std::wstring& path, const std::string& hookConfig, std::string* error);

// An export as the function type it has; null when the library lacks it.
template <typename Function>
Function ExportOf(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

Steinberg::IPluginFactory* FactoryOf(HMODULE module);

// The core's exports; complete only when the core is loaded.
struct BenchCoreApi {
    qvcore::CoreCallbackFn callback = nullptr;
    BenchCoreSetStateSizeFn setStateSize = nullptr;
    BenchCoreTallyFn readTally = nullptr;
    BenchCoreClearTalliesFn clearTallies = nullptr;
    BenchCoreNextInstanceFn nextInstance = nullptr;
    bool complete() const { return callback && setStateSize && readTally && clearTallies && nextInstance; }
};
BenchCoreApi BenchCoreApiOf(HMODULE core);

// Channel format codes of the two main layouts measured.
inline constexpr int32_t kStereoFormat = 1;
inline constexpr int32_t kSurround71Format = 12;

// An effect component from the factory, initialized, in the given layout, set up for blocks of up
// to maxBlock samples and active. Null with the reason on failure.
Steinberg::IPtr<Steinberg::Vst::IComponent> CreateActiveEffect(Steinberg::IPluginFactory& factory,
                                                                Steinberg::Vst::HostApplication& host,
                                                                int32_t channelFormat, int32_t maxBlock,
                                                                std::string* error);
