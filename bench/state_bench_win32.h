#pragma once
// The component's state round trip (getState, then setState of what it wrote) against copying the
// same bytes out and back with memcpy.
#include <cstdint>
#include <string>

#include "bench_host_win32.h"
#include "rounds.h"

struct StateFigures {
    int32_t payloadBytes;
    SideBySide timing;  // first: the round trip through the module, second: two memcpy; ns per round trip
    double gigabytesPerSecond() const;  // payload bytes per round trip time
};

bool MeasureState(Steinberg::Vst::IComponent& component, const BenchCoreApi& core, int32_t payloadBytes, int rounds,
                  int tripsPerRound, StateFigures* figures, std::string* error);
