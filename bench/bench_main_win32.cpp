// qvbench: measures the module against its core side by side and writes results.md and
// results.json into the folder given as the first argument.
#include <algorithm>
#include <cstdio>
#include <iterator>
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
// This is 16,777,216 bytes; over 50 instances 800 MiB of state is saved in all, so memory that is
// kept per instance stands out.
constexpr int32_t kStateMemoryBytes = 16 << 20;

// The hook's overhead per block, each in a case of the process table.
struct OverheadTarget {
    ProcessCase kase;
    const char* name;
    double ns;
};
const OverheadTarget kOverheadTargets[] = {
    {{kStereoFormat, 64, 16, 8}, "hook overhead, stereo, 64 frames, 16 MIDI events, 8 parameter changes", 85.0},
    {{kStereoFormat, 64, 0, 8}, "hook overhead, stereo, 64 frames, no MIDI, 8 parameter changes", 35.0},
    {{kStereoFormat, 512, 16, 8}, "hook overhead, stereo, 512 frames, 16 MIDI events, 8 parameter changes", 90.0},
    {{kSurround71Format, 64, 16, 8}, "hook overhead, 7.1 (reordered), 64 frames, 16 MIDI events, 8 parameter changes",
     100.0},
};
// The first block that brings this many events is counted on the audio thread too.
constexpr int32_t kFirstBlockEvents = 5000;
constexpr double kScanRatioTarget = 1.8;
// Hot instances: no slower than the last release (the highest of its pinned runs, less the floor)
// and rounds that agree: the 10th to the 90th percentile of the rounds within this much of their
// median.
struct InstanceTarget {
    double createUs;
    double teardownUs;
};
constexpr InstanceTarget kHotTargets[] = {{5.4, 0.8}, {7.9, 0.95}};  // effect, effect + controller
constexpr double kRoundSpreadTarget = 0.20;
constexpr double kStateTargetGBps = 1.0;

// Returns the exit code, so main can report and leave in one statement. The result files are
// written near the end, so a failure in an earlier step leaves existing ones untouched.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "qvbench: %s\n", what.c_str());
    return 1;
}

std::vector<ProcessCase> ProcessCases()
{
    // Two layouts, three block sizes and three MIDI loads make 18 cases, each with 8 parameter
    // changes. The nesting order is also the row order in the results.
    std::vector<ProcessCase> cases;
    for (int32_t format : {kStereoFormat, kSurround71Format})
        for (int32_t frames : {32, 64, 512})
            for (int32_t midi : {0, 16, 64})
                cases.push_back({format, frames, midi, 8});
    return cases;
}

bool SameCase(const ProcessCase& a, const ProcessCase& b)
{
    return a.channelFormat == b.channelFormat && a.frames == b.frames && a.midiEvents == b.midiEvents &&
           a.parameterChanges == b.parameterChanges;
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
    // Both the image label and the class must match. With malloc called 3 times and free 2 times
    // by the module, its Allocation sum is 5; no match gives 0.
    uint64_t sum = 0;
    for (const ImportCount& call : calls)
        if (call.module == module && call.kind == kind)
            sum += call.calls;
    return sum;
}

// The asterisks are Markdown bold for the results table; the console summary prints the same
// string with them.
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

// How far the rounds lie apart: the 10th to the 90th percentile, as a fraction of the median.
double RoundSpread(const std::vector<double>& ns)
{
    const double median = Median(ns);
    return median > 0.0 ? (Percentile(ns, 0.9) - Percentile(ns, 0.1)) / median : 0.0;
}

std::string Percent(double fraction) { return Fixed(fraction * 100.0, 0) + " %"; }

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
    std::printf("scan: module %.0f us, core alone %.0f us, ratio %.2f%s; load: module %.0f us, core %.0f us; "
                "unload: module %.0f us, core %.0f us\n",
                scan.timing.firstMedian() / 1e3, scan.timing.secondMedian() / 1e3, scanRatio,
                scan.fresh ? "" : " (not fresh!)", scan.load.firstMedian() / 1e3, scan.load.secondMedian() / 1e3,
                scan.unload.firstMedian() / 1e3, scan.unload.secondMedian() / 1e3);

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
    std::vector<double> targetOverheads(std::size(kOverheadTargets), -1.0);
    for (const ProcessCase& kase : ProcessCases()) {
        const int blocksPerRound = kase.frames >= 512 ? 100 : 400;
        const ProcessFigures figures = MeasureProcess(sides, kase, kProcessRounds, blocksPerRound);
        if (!figures.equalWork)
            return Fail("the core did not receive the same work from both sides: " + CaseName(kase));
        const double overhead = figures.timing.differenceMedian();
        const double ratio = figures.timing.firstMedian() / figures.timing.secondMedian();
        for (size_t t = 0; t < std::size(kOverheadTargets); ++t)
            if (SameCase(kase, kOverheadTargets[t].kase))
                targetOverheads[t] = overhead;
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
    for (size_t t = 0; t < std::size(kOverheadTargets); ++t)
        targets.push_back({kOverheadTargets[t].name, "<= " + Fixed(kOverheadTargets[t].ns, 0) + " ns",
                           Fixed(targetOverheads[t], 0) + " ns",
                           Met(targetOverheads[t] >= 0.0 && targetOverheads[t] <= kOverheadTargets[t].ns)});

    // 2. Imports the audio thread calls in steady state.
    const std::vector<ProcessCase> countedCases = {{kStereoFormat, 64, 16, 8}, {kSurround71Format, 64, 64, 8}};
    std::vector<AudioThreadCounts> counts;
    uint64_t selfTestAllocations = 0;
    {
        ImportCounter counter;
        if (!counter.patch(module.get(), "module", &error) || !counter.patch(coreModule, "core", &error))
            return Fail("patching the import tables: " + error);
        const ProcessCase firstBlock{kStereoFormat, 64, kFirstBlockEvents, 8};
        if (!CountAudioThread(sides, counter, firstBlock, countedCases, kWarmBlocks, kCountedBlocks,
                              &selfTestAllocations, &counts))
            return Fail("the counter did not see the module allocate for a " + std::to_string(FloodEvents()) +
                        "-event block: counts prove nothing");
    }
    Table counted{"Audio thread: imports called in the first block of " + std::to_string(kFirstBlockEvents) +
                      " events and over " + std::to_string(kCountedBlocks) + " warmed-up blocks",
                  "Every import of the module and of the core is counted on the audio thread. The first block is "
                  "the first one with that many events, without warm-up. Self-test: a block with " +
                      std::to_string(FloodEvents()) +
                      " MIDI events (four times what the module reserves) made the module call the allocator " +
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
            const std::string caseName = CaseName(result.kase) + (result.firstBlock ? ", first block" : "");
            counted.rows.push_back({caseName, image, std::to_string(allocations), std::to_string(locks),
                                    std::to_string(systemCalls),
                                    std::to_string(Sum(result.calls, image, ImportClass::Runtime)),
                                    functions.empty() ? "none" : functions});
            countJson.push_back(Json::object({{"case", CaseJson(result.kase)},
                                              {"image", Json::text(image)},
                                              {"blocks", Json::integer(result.blocks)},
                                              {"first_block", Json::boolean(result.firstBlock)},
                                              {"calls", Json::array(functionJson)}}));
            std::printf("audio thread %-45s %-6s alloc %llu lock %llu sys %llu: %s\n", caseName.c_str(),
                        image, static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(locks),
                        static_cast<unsigned long long>(systemCalls), functions.c_str());
        }
    }
    tables.push_back(counted);
    json.push_back({"audio_thread", Json::object({{"self_test_allocations",
                                                   Json::integer(static_cast<long long>(selfTestAllocations))},
                                                  {"counts", Json::array(countJson)}})});
    targets.push_back({"allocations, locks and system calls of the module on the audio thread",
                       "0 each, also in the first block of " + std::to_string(kFirstBlockEvents) + " events",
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
    for (size_t p = 0; p < instances.size(); ++p) {
        const InstanceFigures& product = instances[p];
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
        const InstanceTarget& goal = kHotTargets[std::min(p, std::size(kHotTargets) - 1)];
        const double hotCreate = LessFloor(product.hot.create, product.floor.create);
        const double hotTeardown = LessFloor(product.hot.teardown, product.floor.teardown);
        const double createSpread = RoundSpread(product.hot.create);
        const double teardownSpread = RoundSpread(product.hot.teardown);
        const std::string spreadGoal = ", rounds within " + Percent(kRoundSpreadTarget);
        targets.push_back({"hot create + initialize less the core's floor, " + ProductName(product),
                           "<= " + Fixed(goal.createUs, 2) + " µs" + spreadGoal,
                           Fixed(hotCreate / 1e3, 2) + " µs, rounds within " + Percent(createSpread),
                           Met(hotCreate <= goal.createUs * 1e3 && createSpread <= kRoundSpreadTarget)});
        targets.push_back({"hot teardown less the core's floor, " + ProductName(product),
                           "<= " + Fixed(goal.teardownUs, 2) + " µs" + spreadGoal,
                           Fixed(hotTeardown / 1e3, 2) + " µs, rounds within " + Percent(teardownSpread),
                           Met(hotTeardown <= goal.teardownUs * 1e3 && teardownSpread <= kRoundSpreadTarget)});
        std::vector<std::pair<std::string, Json>> hotSteps;
        for (size_t step = 0; step < product.hotSteps.size(); ++step)
            hotSteps.push_back({InstanceStepName(static_cast<InstanceStep>(step)), Json::numbers(product.hotSteps[step])});
        instanceJson.push_back(Json::object({{"controller", Json::boolean(product.controller)},
                                             {"hot_steps_ns", Json::object(hotSteps)},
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
                          " A hook's scan loads two libraries, the module and the core it describes, against "
                          "one: the ratio's goal allows for that, and holds only where both are mapped rather "
                          "than copied (images aligned to the page in the file).",
                      {"module scan us", "core alone us", "ratio", "of it: load, module us", "core us",
                       "unload, module us", "core us", "classes"},
                      {{Fixed(scan.timing.firstMedian() / 1e3, 0), Fixed(scan.timing.secondMedian() / 1e3, 0),
                        Fixed(scanRatio, 2), Fixed(scan.load.firstMedian() / 1e3, 0),
                        Fixed(scan.load.secondMedian() / 1e3, 0), Fixed(scan.unload.firstMedian() / 1e3, 0),
                        Fixed(scan.unload.secondMedian() / 1e3, 0), std::to_string(scan.classes)}}});
    targets.push_back({"scan: module against the core loaded alone", "<= " + Fixed(kScanRatioTarget, 1),
                       Fixed(scanRatio, 2), Met(scanRatio <= kScanRatioTarget)});
    json.push_back({"scan", Json::object({{"module_scan_ns", Json::numbers(scan.timing.first, 0)},
                                          {"core_alone_ns", Json::numbers(scan.timing.second, 0)},
                                          {"module_load_ns", Json::numbers(scan.load.first, 0)},
                                          {"core_load_ns", Json::numbers(scan.load.second, 0)},
                                          {"module_unload_ns", Json::numbers(scan.unload.first, 0)},
                                          {"core_unload_ns", Json::numbers(scan.unload.second, 0)},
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
