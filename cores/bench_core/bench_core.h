#pragma once
// What the benchmark program asks of bench_core.dll besides its core callback: the state
// payload's size and what each instance has received, so both sides can be shown to do equal work.
#include <cstdint>

inline constexpr int32_t kBenchCoreParameterCount = 8;
inline constexpr int32_t kBenchCoreMaxInstances = 8;

// What one core instance has received since it was opened or its tally was cleared.
struct BenchCoreTally {
    uint64_t blocks;
    uint64_t samples;  // frames times channels processed
    uint64_t midiEvents;
    uint64_t parameterChanges;
};

// Exports, looked up by name: instances are numbered by the slot they take, the first closed one.
using BenchCoreSetStateSizeFn = void (*)(int32_t bytes);
using BenchCoreTallyFn = bool (*)(int32_t openIndex, BenchCoreTally* tally);
using BenchCoreClearTalliesFn = void (*)();
using BenchCoreNextInstanceFn = int32_t (*)();  // the slot the next instance opened takes
inline constexpr const char* kBenchCoreSetStateSize = "BenchCoreSetStateSize";
inline constexpr const char* kBenchCoreReadTally = "BenchCoreReadTally";
inline constexpr const char* kBenchCoreClearTallies = "BenchCoreClearTallies";
inline constexpr const char* kBenchCoreNextInstance = "BenchCoreNextInstance";
