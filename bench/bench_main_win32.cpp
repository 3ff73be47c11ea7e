// qvbench: measures the module against its core side by side and writes results.md and
// results.json into the folder given as the first argument.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_host_win32.h"
#include "import_counter_win32.h"
#include "instances_bench_win32.h"
#include "process_bench_win32.h"
#include "report.h"
#include "scan_bench_win32.h"
#include "state_bench_win32.h"
#include "state_memory_win32.h"

using namespace Steinberg;

namespace {

constexpr int kProcessRounds = 31;
constexpr int kScanRounds = 21;
constexpr int kStateRounds = 15;
constexpr int kWarmBlocks = 1000;
constexpr int kCountedBlocks = 10000;
constexpr int32_t kMaxBlock = 512;
constexpr int kInstanceRounds = 21;
constexpr int kInstancesPerRound = 20;
constexpr int kStateMemoryInstances = 50;
constexpr int32_t kStateMemoryBytes = 16 << 20;

constexpr double kOverheadTargetNs = 150.0;
constexpr double kHotCreateTargetUs = 100.0;
constexpr double kHotTeardownTargetUs = 10.0;
constexpr double kStateTargetGBps = 1.0;

int Fail(const std::string& what)
{
    std::fprintf(stderr, "qvbench: %s\n", what.c_str());
    return 1;
}

std::vector<ProcessCase> ProcessCases()
{
    std::vector<ProcessCase> cases;
    for (int32_t format : {kStereoFormat, kSurround71Format})
        for (int32_t frames : {32, 64, 512})
            for (int32_t midi : {0, 16, 64})
                cases.push_back({format, frames, midi, 8});
    return cases;
}

bool IsTargetCase(const ProcessCase& kase)
{
    return kase.channelFormat == kStereoFormat && kase.frames == 64 && kase.midiEvents == 16 &&
           kase.parameterChanges == 8;
}

std::string CaseName(const ProcessCase& kase)
{
    return LayoutName(kase.channelFormat) + ", " + std::to_string(kase.frames) + " frames, " +
           std::to_string(kase.midiEvents) + " MIDI, " + std::to_string(kase.parameterChanges) + " parameters";
}

Json CaseJson(const ProcessCase& kase)
{
    return Json::object({{"layout", Json::text(LayoutName(kase.channelFormat))},
                         {"frames", Json::integer(kase.frames)},
                         {"midi_events", Json::integer(kase.midiEvents)},
                         {"parameter_changes", Json::integer(kase.parameterChanges)}});
}

uint64_t Sum(const std::vector<ImportCount>& calls, const std::string& module, ImportClass kind)
{
    uint64_t sum = 0;
    for (const ImportCount& call : calls)
        if (call.module == module && call.kind == kind)
            sum += call.calls;
    return sum;
}

std::string Met(bool met) { return met ? "met" : "**missed**"; }

std::string Us(double ns) { return Fixed(ns / 1e3, 1); }

// The median with the middle half of the rounds beside it.
std::string UsWithSpread(const std::vector<double>& ns)
{
    return Us(Median(ns)) + " (" + Us(Percentile(ns, 0.25)) + "–" + Us(Percentile(ns, 0.75)) + ")";
}

// Median of the per-round differences: both sides ran in the same rounds.
double LessFloor(const std::vector<double>& ns, const std::vector<double>& floor)
{
    return SideBySide{ns, floor}.differenceMedian();
}

std::string ProductName(const InstanceFigures& figures)
{
    return figures.controller ? "effect + controller" : "effect";
}

Json TimingJson(const InstanceTiming& timing)
{
    return Json::object({{"create_ns", Json::numbers(timing.create)}, {"teardown_ns", Json::numbers(timing.teardown)}});
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string outDir = argc > 1 ? argv[1] : ".";
    std::string error;
    if (!PrimeBenchModule(&error))
        return Fail("priming the module: " + error);

    std::vector<Table> tables;
    std::vector<std::pair<std::string, Json>> json;
    std::vector<std::vector<std::string>> targets;

    // Scan first: nothing of the module or the core may be loaded yet.
    LoadHostSystemLibraries();
    ScanFigures scan;
    if (!MeasureScan(kScanRounds, &scan, &error))
        return Fail("scan: " + error);
    const double scanRatio = scan.timing.firstMedian() / scan.timing.secondMedian();
    std::printf("scan: module %.0f us, core alone %.0f us, ratio %.2f%s\n", scan.timing.firstMedian() / 1e3,
                scan.timing.secondMedian() / 1e3, scanRatio, scan.fresh ? "" : " (not fresh!)");

    LoadedLibrary module(BenchModulePath());
    IPluginFactory* factory = module.get() ? FactoryOf(module.get()) : nullptr;
    if (!factory)
        return Fail("the primed module gives no factory");
    IPtr<Vst::HostApplication> host = owned(new Vst::HostApplication);
    ProcessSides sides;
    const HMODULE coreModule = LoadLibraryW(BenchCorePath().c_str());  // held to the end, like the module's
    sides.core = BenchCoreApiOf(coreModule);
    if (!sides.core.complete())
        return Fail("bench_core.dll lacks an export");
    sides.stereoCoreIndex = sides.core.nextInstance();
    IPtr<Vst::IComponent> stereo = CreateActiveEffect(*factory, *host, kStereoFormat, kMaxBlock, &error);
    sides.surroundCoreIndex = sides.core.nextInstance();
    IPtr<Vst::IComponent> surround =
        stereo ? CreateActiveEffect(*factory, *host, kSurround71Format, kMaxBlock, &error) : nullptr;
    if (!stereo || !surround)
        return Fail("creating a component: " + error);
    FUnknownPtr<Vst::IAudioProcessor> stereoProcessor(stereo);
    FUnknownPtr<Vst::IAudioProcessor> surroundProcessor(surround);
    sides.stereo = stereoProcessor;
    sides.surround = surroundProcessor;
    if (!OpenDirectInstance(sides, &error))
        return Fail(error);

    // 1. Blocks through the module against the core directly.
    Table process{"Process: through the module against the core directly",
                  "Median ns per block of " + std::to_string(kProcessRounds) +
                      " interleaved rounds; overhead is the median of the per-round differences. "
                      "Buffers in place; 7.1 is a layout the module reorders for the core.",
                  {"layout", "frames", "MIDI events", "parameter changes", "module ns", "core ns", "overhead ns",
                   "ratio"},
                  {}};
    std::vector<Json> processJson;
    double targetOverhead = 0.0;
    for (const ProcessCase& kase : ProcessCases()) {
        const int blocksPerRound = kase.frames >= 512 ? 100 : 400;
        const ProcessFigures figures = MeasureProcess(sides, kase, kProcessRounds, blocksPerRound);
        if (!figures.equalWork)
            return Fail("the core did not receive the same work from both sides: " + CaseName(kase));
        const double overhead = figures.timing.differenceMedian();
        const double ratio = figures.timing.firstMedian() / figures.timing.secondMedian();
        if (IsTargetCase(kase))
            targetOverhead = overhead;
        std::printf("process %-45s module %8.0f ns  core %8.0f ns  overhead %6.0f ns  x%.2f\n", CaseName(kase).c_str(),
                    figures.timing.firstMedian(), figures.timing.secondMedian(), overhead, ratio);
        process.rows.push_back({LayoutName(kase.channelFormat), std::to_string(kase.frames),
                                std::to_string(kase.midiEvents), std::to_string(kase.parameterChanges),
                                Fixed(figures.timing.firstMedian(), 0), Fixed(figures.timing.secondMedian(), 0),
                                Fixed(overhead, 0), Fixed(ratio, 2)});
        processJson.push_back(Json::object({{"case", CaseJson(kase)},
                                            {"blocks_per_round", Json::integer(blocksPerRound)},
                                            {"module_ns_per_block", Json::numbers(figures.timing.first)},
                                            {"core_ns_per_block", Json::numbers(figures.timing.second)},
                                            {"module_median_ns", Json::number(figures.timing.firstMedian())},
                                            {"core_median_ns", Json::number(figures.timing.secondMedian())},
                                            {"overhead_median_ns", Json::number(overhead)},
                                            {"ratio", Json::number(ratio, 3)}}));
    }
    tables.push_back(process);
    json.push_back({"process", Json::array(processJson)});
    targets.push_back({"hook overhead, stereo, 64 frames, 16 MIDI events, 8 parameter changes",
                       "<= " + Fixed(kOverheadTargetNs, 0) + " ns", Fixed(targetOverhead, 0) + " ns",
                       Met(targetOverhead <= kOverheadTargetNs)});

    // 2. Imports the audio thread calls in steady state.
    const std::vector<ProcessCase> countedCases = {{kStereoFormat, 64, 16, 8}, {kSurround71Format, 64, 64, 8}};
    std::vector<AudioThreadCounts> counts;
    uint64_t selfTestAllocations = 0;
    {
        ImportCounter counter;
        if (!counter.patch(module.get(), "module", &error) || !counter.patch(coreModule, "core", &error))
            return Fail("patching the import tables: " + error);
        if (!CountAudioThread(sides, counter, countedCases, kWarmBlocks, kCountedBlocks, &selfTestAllocations,
                              &counts))
            return Fail("the counter did not see the module allocate for a 1500-event block: counts prove nothing");
    }
    Table counted{"Audio thread: imports called over " + std::to_string(kCountedBlocks) + " warmed-up blocks",
                  "Every import of the module and of the core is counted on the audio thread. Self-test: a block "
                  "with 1500 MIDI events made the module call the allocator " +
                      std::to_string(selfTestAllocations) + " times, so the counter sees its allocations.",
                  {"case", "image", "allocations", "locks", "system calls", "other runtime calls", "functions called"},
                  {}};
    std::vector<Json> countJson;
    bool zeroOnAudioThread = true;
    for (const AudioThreadCounts& result : counts) {
        for (const char* image : {"module", "core"}) {
            std::string functions;
            std::vector<Json> functionJson;
            for (const ImportCount& call : result.calls) {
                if (call.module != image)
                    continue;
                functions += (functions.empty() ? "" : ", ") + call.function + " " + std::to_string(call.calls);
                functionJson.push_back(Json::object({{"dll", Json::text(call.dll)},
                                                     {"function", Json::text(call.function)},
                                                     {"class", Json::text(ImportClassName(call.kind))},
                                                     {"calls", Json::integer(static_cast<long long>(call.calls))}}));
            }
            const uint64_t allocations = Sum(result.calls, image, ImportClass::Allocation);
            const uint64_t locks = Sum(result.calls, image, ImportClass::Lock);
            const uint64_t systemCalls = Sum(result.calls, image, ImportClass::SystemCall);
            if (std::string(image) == "module")
                zeroOnAudioThread &= allocations == 0 && locks == 0 && systemCalls == 0;
            counted.rows.push_back({CaseName(result.kase), image, std::to_string(allocations), std::to_string(locks),
                                    std::to_string(systemCalls),
                                    std::to_string(Sum(result.calls, image, ImportClass::Runtime)),
                                    functions.empty() ? "none" : functions});
            countJson.push_back(Json::object({{"case", CaseJson(result.kase)},
                                              {"image", Json::text(image)},
                                              {"blocks", Json::integer(result.blocks)},
                                              {"calls", Json::array(functionJson)}}));
            std::printf("audio thread %-45s %-6s alloc %llu lock %llu sys %llu: %s\n", CaseName(result.kase).c_str(),
                        image, static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(locks),
                        static_cast<unsigned long long>(systemCalls), functions.c_str());
        }
    }
    tables.push_back(counted);
    json.push_back({"audio_thread", Json::object({{"self_test_allocations",
                                                   Json::integer(static_cast<long long>(selfTestAllocations))},
                                                  {"counts", Json::array(countJson)}})});
    targets.push_back({"allocations, locks and system calls of the module on the audio thread", "0 each",
                       zeroOnAudioThread ? "0 each" : "see the audio thread table", Met(zeroOnAudioThread)});

    // 3. Instances.
    std::vector<InstanceFigures> instances;
    if (!MeasureInstances(sides.core, kInstanceRounds, kInstancesPerRound, &instances, &error))
        return Fail("instances: " + error);
    Table instanceTable{
        "Instances: create + initialize and teardown, as a host does them",
        "Median µs per instance of " + std::to_string(kInstanceRounds) +
            " interleaved rounds, the middle half of the rounds in brackets. Create + initialize: the component "
            "created and initialized, the controller too where the product has one, both connected, the default "
            "buses activated, setupProcessing, setActive(true); teardown in the reverse order to the last "
            "release. Cold: the first instance of a module just loaded (one a round); warm: no other instance "
            "of the product alive; hot: another one alive (" +
            std::to_string(kInstancesPerRound) +
            " a round each). The floor: the same core requests sent straight to the core. The core library "
            "stays loaded by the benchmark throughout." +
            (instances[0].fresh && instances[1].fresh ? "" : " A cold module was found loaded: NOT fresh."),
        {"product", "case", "create + initialize µs", "less the floor", "teardown µs", "less the floor"},
        {}};
    std::vector<Json> instanceJson;
    for (const InstanceFigures& product : instances) {
        for (const auto& [name, timing] : {std::pair<const char*, const InstanceTiming*>{"cold", &product.cold},
                                           {"warm", &product.warm},
                                           {"hot", &product.hot}}) {
            instanceTable.rows.push_back({ProductName(product), name, UsWithSpread(timing->create),
                                          Us(LessFloor(timing->create, product.floor.create)),
                                          UsWithSpread(timing->teardown),
                                          Us(LessFloor(timing->teardown, product.floor.teardown))});
            std::printf("instances %-20s %-4s create %8.1f us  teardown %8.1f us\n", ProductName(product).c_str(),
                        name, Median(timing->create) / 1e3, Median(timing->teardown) / 1e3);
        }
        const double hotCreate = LessFloor(product.hot.create, product.floor.create);
        const double hotTeardown = LessFloor(product.hot.teardown, product.floor.teardown);
        targets.push_back({"hot create + initialize less the core's floor, " + ProductName(product),
                           "<= " + Fixed(kHotCreateTargetUs, 0) + " µs", Us(hotCreate) + " µs",
                           Met(hotCreate <= kHotCreateTargetUs * 1e3)});
        targets.push_back({"hot teardown less the core's floor, " + ProductName(product),
                           "<= " + Fixed(kHotTeardownTargetUs, 0) + " µs", Us(hotTeardown) + " µs",
                           Met(hotTeardown <= kHotTeardownTargetUs * 1e3)});
        instanceJson.push_back(Json::object({{"controller", Json::boolean(product.controller)},
                                             {"cold", TimingJson(product.cold)},
                                             {"warm", TimingJson(product.warm)},
                                             {"hot", TimingJson(product.hot)},
                                             {"floor", TimingJson(product.floor)},
                                             {"fresh", Json::boolean(product.fresh)}}));
    }
    instanceTable.rows.push_back({"core alone (the floor)", "", UsWithSpread(instances[0].floor.create), "",
                                  UsWithSpread(instances[0].floor.teardown), ""});
    tables.push_back(instanceTable);
    Table stepTable{"Instances: the host's steps one by one",
                    "Median µs per instance of the rounds above, per step.",
                    {"step", "effect, hot", "effect + controller, hot", "effect + controller, warm"},
                    {}};
    for (size_t step = 0; step < kInstanceStepCount; ++step) {
        if (!instances[1].hotSteps[step].empty() && Median(instances[1].hotSteps[step]) == 0.0 &&
            Median(instances[0].hotSteps[step]) == 0.0)
            continue;
        stepTable.rows.push_back({InstanceStepName(static_cast<InstanceStep>(step)),
                                  Us(Median(instances[0].hotSteps[step])), Us(Median(instances[1].hotSteps[step])),
                                  Us(Median(instances[1].warmSteps[step]))});
    }
    tables.push_back(stepTable);
    json.push_back({"instances", Json::array(instanceJson)});

    // 4. Scan.
    tables.push_back({"Scan: load, factory, classes, unload against loading the core alone",
                      "Median of " + std::to_string(kScanRounds) +
                          " interleaved rounds, each library loaded fresh and freed after the round" +
                          (scan.fresh ? "." : " (a library stayed loaded: NOT fresh).") +
                          " No goal: a hook's scan loads two libraries, the module and the core it describes, "
                          "against one, so no such module comes near the core alone; the ratio shows what the "
                          "module's own start-up adds.",
                      {"module scan us", "core alone us", "ratio", "classes"},
                      {{Fixed(scan.timing.firstMedian() / 1e3, 0), Fixed(scan.timing.secondMedian() / 1e3, 0),
                        Fixed(scanRatio, 2), std::to_string(scan.classes)}}});
    json.push_back({"scan", Json::object({{"module_scan_ns", Json::numbers(scan.timing.first, 0)},
                                          {"core_alone_ns", Json::numbers(scan.timing.second, 0)},
                                          {"ratio", Json::number(scanRatio, 3)},
                                          {"classes", Json::integer(scan.classes)},
                                          {"fresh", Json::boolean(scan.fresh)}})});

    // 5. State.
    Table state{"State: getState then setState against memcpy out and back",
                "Median of " + std::to_string(kStateRounds) + " interleaved rounds; throughput is payload bytes "
                "per round trip.",
                {"payload", "round trip us", "memcpy out and back us", "ratio", "GB/s"},
                {}};
    std::vector<Json> stateJson;
    double largeStateGBps = 0.0;
    for (int32_t bytes : {1024, 4 << 20}) {
        StateFigures figures;
        if (!MeasureState(*stereo, sides.core, bytes, kStateRounds, bytes > 65536 ? 8 : 2000, &figures, &error))
            return Fail("state: " + error);
        const std::string name = bytes > 65536 ? "4 MiB" : "1 KiB";
        if (bytes > 65536)
            largeStateGBps = figures.gigabytesPerSecond();
        std::printf("state %s: round trip %.1f us, memcpy %.1f us, %.2f GB/s\n", name.c_str(),
                    figures.timing.firstMedian() / 1e3, figures.timing.secondMedian() / 1e3,
                    figures.gigabytesPerSecond());
        state.rows.push_back({name, Fixed(figures.timing.firstMedian() / 1e3, 2),
                              Fixed(figures.timing.secondMedian() / 1e3, 2),
                              Fixed(figures.timing.firstMedian() / figures.timing.secondMedian(), 2),
                              Fixed(figures.gigabytesPerSecond(), 2)});
        stateJson.push_back(Json::object({{"payload_bytes", Json::integer(bytes)},
                                          {"round_trip_ns", Json::numbers(figures.timing.first)},
                                          {"memcpy_out_and_back_ns", Json::numbers(figures.timing.second)},
                                          {"gigabytes_per_second", Json::number(figures.gigabytesPerSecond(), 3)}}));
    }
    tables.push_back(state);
    json.push_back({"state", Json::array(stateJson)});
    targets.push_back({"state round trip at 4 MiB", ">= " + Fixed(kStateTargetGBps, 1) + " GB/s",
                       Fixed(largeStateGBps, 2) + " GB/s", Met(largeStateGBps >= kStateTargetGBps)});

    // 6. Memory kept after many instances each saved and restored a large state.
    StateMemoryFigures memory{};
    if (!MeasureStateMemory(*factory, *host, sides.core, kStateMemoryInstances, kStateMemoryBytes, &memory, &error))
        return Fail("state memory: " + error);
    std::printf("state memory: %d instances, %d MiB each: %.1f MiB kept\n", memory.instances,
                memory.payloadBytes >> 20, memory.keptMiB);
    tables.push_back({"State memory: kept after every instance saved and restored once",
                      "Committed private memory of the process after " + std::to_string(memory.instances) +
                          " instances each ran getState then setState of a state, less before the first; the "
                          "host's stream was grown beforehand.",
                      {"instances", "payload", "kept MiB", "kept per instance MiB"},
                      {{std::to_string(memory.instances), std::to_string(memory.payloadBytes >> 20) + " MiB",
                        Fixed(memory.keptMiB, 1), Fixed(memory.keptMiB / memory.instances, 2)}}});
    json.push_back({"state_memory", Json::object({{"instances", Json::integer(memory.instances)},
                                                  {"payload_bytes", Json::integer(memory.payloadBytes)},
                                                  {"kept_mib", Json::number(memory.keptMiB, 1)}})});

    tables.insert(tables.begin(), Table{"Targets", "", {"target", "goal", "measured", "result"}, targets});
    if (!WriteFile(outDir + "/results.md", Markdown(tables, "Benchmark results")) ||
        !WriteFile(outDir + "/results.json", Json::object(json).literal + "\n"))
        return Fail("cannot write the results into " + outDir);

    for (const auto& target : targets)
        std::printf("target: %s: %s (%s)\n", target[0].c_str(), target[2].c_str(), target[3].c_str());

    sides.stereo = nullptr;
    sides.surround = nullptr;
    stereoProcessor = nullptr;
    surroundProcessor = nullptr;
    for (IPtr<Vst::IComponent>* component : {&stereo, &surround}) {
        (*component)->setActive(false);
        (*component)->terminate();
        *component = nullptr;
    }
    factory->release();
    FreeLibrary(coreModule);
    return 0;
}
