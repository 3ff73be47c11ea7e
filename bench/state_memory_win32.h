#pragma once
// Memory the module keeps once many instances have each saved and restored a large state: the
// process's committed private memory after the round trips against before them.
#include <cstdint>
#include <string>

#include "bench_host_win32.h"

struct StateMemoryFigures {
    int instances;
    int32_t payloadBytes;
    double keptMiB;  // committed private memory after every round trip, less before the first
};

bool MeasureStateMemory(Steinberg::IPluginFactory& factory, Steinberg::Vst::HostApplication& host,
                        const BenchCoreApi& core, int instances, int32_t payloadBytes, StateMemoryFigures* figures,
                        std::string* error);
