#include "bench_host_win32.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "support/module_primer.h"

using namespace qvcore;

using namespace Steinberg;


int64_t ClockTicks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TicksToNs(int64_t ticks)
{
    // The counter's frequency is fixed while the system runs, so one query serves every later
    // call. At 10 MHz the factor is 100, and 25 ticks become 2500 ns.
    static const double nsPerTick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1e9 / static_cast<double>(frequency.QuadPart);
    }();
    return static_cast<double>(ticks) * nsPerTick;
}

void LoadHostSystemLibraries()
{
    // The returned handles are dropped, so no FreeLibrary can ever match these loads and the
    // libraries stay until the process ends.
    for (const wchar_t* library : {L"user32.dll", L"gdi32.dll", L"ole32.dll", L"advapi32.dll", L"version.dll"})
        LoadLibraryW(library);
}

std::wstring BenchFilePath(const std::wstring& name) { return TestProgramDirectory() + name; }
std::wstring BenchCorePath() { return BenchFilePath(L"bench_core.dll"); }
std::wstring BenchModulePath() { return BenchFilePath(L"QvBench.vst3"); }

bool PrimeBenchModuleCopy(const std::wstring& path, const std::string& hookConfig, std::string* error)
{
    const std::vector<PrimedResource> resources = {{L"QVCORE", L"PATH", TextResourceBytes("bench_core.dll")},
                                                   {L"QVHOOK", L"SHORTNAME", TextResourceBytes("Bench")},
                                                   {L"QVHOOK", L"CONFIG", TextResourceBytes(hookConfig)}};
    return PrimeModuleCopy(BenchFilePath(L"QvHook.vst3"), path, resources, error);
}

bool PrimeBenchModule(std::string* error) { return PrimeBenchModuleCopy(BenchModulePath(), "", error); }

IPluginFactory* FactoryOf(HMODULE module)
{
    using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
    // The factory arrives with a reference that the caller has to release before the module is
    // unloaded.
    auto entry = ExportOf<GetFactoryProc>(module, "GetPluginFactory");
    return entry ? entry() : nullptr;
}

BenchCoreApi BenchCoreApiOf(HMODULE core)
{
    BenchCoreApi api;
    if (!core)
        return api;
    api.callback = ExportOf<CoreCallbackFn>(core, "PluginCoreCallback");
    api.setStateSize = ExportOf<BenchCoreSetStateSizeFn>(core, kBenchCoreSetStateSize);
    api.readTally = ExportOf<BenchCoreTallyFn>(core, kBenchCoreReadTally);
    api.clearTallies = ExportOf<BenchCoreClearTalliesFn>(core, kBenchCoreClearTallies);
    api.nextInstance = ExportOf<BenchCoreNextInstanceFn>(core, kBenchCoreNextInstance);
    return api;
}

IPtr<Vst::IComponent> CreateActiveEffect(IPluginFactory& factory, Vst::HostApplication& host, int32_t channelFormat,
                                         int32_t maxBlock, std::string* error)
{
    PClassInfo info;
    if (factory.countClasses() < 1 || factory.getClassInfo(0, &info) != kResultOk) {
        *error = "the factory lists no component";
        return nullptr;
    }
    void* object = nullptr;
    if (factory.createInstance(info.cid, Vst::IComponent::iid, &object) != kResultOk || !object) {
        *error = "createInstance failed";
        return nullptr;
    }
    // owned takes over the reference from createInstance without adding one, so each early return
    // below releases the component.
    IPtr<Vst::IComponent> component = owned(static_cast<Vst::IComponent*>(object));
    if (component->initialize(&host) != kResultOk) {
        *error = "initialize failed";
        return nullptr;
    }
    FUnknownPtr<Vst::IAudioProcessor> processor(component);
    if (!processor) {
        *error = "no IAudioProcessor";
        return nullptr;
    }
    // Other formats keep the component's default buses. The arrangement is requested before
    // activation, because a host may not change it on an active component.
    if (channelFormat == kSurround71Format) {
        Vst::SpeakerArrangement arrangement = Vst::SpeakerArr::k71Music;  // 0x63F, reordered for the core
        if (processor->setBusArrangements(&arrangement, 1, &arrangement, 1) != kResultTrue) {
            *error = "the 7.1 arrangement was refused";
            return nullptr;
        }
    }
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, 48000.0};
    if (processor->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk) {
        *error = "setupProcessing or setActive failed";
        return nullptr;
    }
    processor->setProcessing(true);
    return component;
}
