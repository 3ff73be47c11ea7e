#include "scan_bench_win32.h"

#include <memory>

#include "bench_host_win32.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// Looks the library up without adding a reference, so the check itself keeps nothing loaded.
bool Loaded(const std::wstring& path) { return GetModuleHandleW(path.c_str()) != nullptr; }

// Load, factory, every class's information, release, unload (the times of the load and the
// unload into loadNs and unloadNs). The class count, or -1.
int ScanModule(double* loadNs, double* unloadNs)
{
    const int64_t loadStart = ClockTicks();
    LoadedLibrary module(BenchModulePath());
    *loadNs = TicksToNs(ClockTicks() - loadStart);
    IPluginFactory* factory = module.get() ? FactoryOf(module.get()) : nullptr;
    if (!factory)
        return -1;
    const int32 classes = factory->countClasses();
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; i < classes; ++i) {
        PClassInfo2 info;
        if (!factory2 || factory2->getClassInfo2(i, &info) != kResultOk) {
            factory->release();
            return -1;
        }
    }
    factory2 = nullptr;
    factory->release();
    const int64_t start = ClockTicks();
    module.free();
    *unloadNs = TicksToNs(ClockTicks() - start);
    return classes;
}

bool DescribeCoreAlone(double* loadNs, double* unloadNs)
{
    const int64_t loadStart = ClockTicks();
    LoadedLibrary core(BenchCorePath());
    *loadNs = TicksToNs(ClockTicks() - loadStart);
    auto callback =
        core.get() ? ExportOf<CoreCallbackFn>(core.get(), "PluginCoreCallback") : nullptr;
    if (!callback)
        return false;
    auto description = std::make_unique<CoreDescription>();
    DescribeRequest request{};
    request.formatCode = static_cast<int32_t>(PluginFormat::Vst3);
    request.description = description.get();
    const bool described = callback(kHookMagic, static_cast<int32_t>(CoreOpcode::Describe), 1, nullptr, &request) == 0;
    const int64_t start = ClockTicks();
    core.free();
    *unloadNs = TicksToNs(ClockTicks() - start);
    return described;
}

}  // namespace

bool MeasureScan(int rounds, ScanFigures* figures, std::string* error)
{
    if (Loaded(BenchModulePath()) || Loaded(BenchCorePath())) {
        *error = "the module or the core is already loaded: a scan would not be fresh";
        return false;
    }
    bool failed = false;
    figures->timing = MeasureSideBySide(
        rounds, 1,
        [&](int) {
            const int64_t start = ClockTicks();
            double loadNs = 0.0;
            double unloadNs = 0.0;
            figures->classes = ScanModule(&loadNs, &unloadNs);
            const double ns = TicksToNs(ClockTicks() - start);
            figures->load.first.push_back(loadNs);
            figures->unload.first.push_back(unloadNs);
            failed |= figures->classes < 1;
            figures->fresh &= !Loaded(BenchModulePath()) && !Loaded(BenchCorePath());
            return ns;
        },
        [&](int) {
            const int64_t start = ClockTicks();
            double loadNs = 0.0;
            double unloadNs = 0.0;
            failed |= !DescribeCoreAlone(&loadNs, &unloadNs);
            const double ns = TicksToNs(ClockTicks() - start);
            figures->load.second.push_back(loadNs);
            figures->unload.second.push_back(unloadNs);
            figures->fresh &= !Loaded(BenchCorePath());
            return ns;
        });
    if (failed)
        *error = "a scan or a describe call failed";
    return !failed;
}
