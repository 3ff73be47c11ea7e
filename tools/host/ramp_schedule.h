#pragma once
// Where an automation ramp puts points inside a processing block: the value at the block's first
// sample, at every breakpoint inside it and at its last sample, so that the plug-in's linear
// interpolation between points reproduces the ramp.
#include <cstdint>
#include <vector>

#include "command_line.h"

namespace HostTool {

struct BlockPoint {
    int32_t offset = 0;
    double value = 0;

    bool operator==(const BlockPoint& other) const { return offset == other.offset && value == other.value; }
};

// The ramp's value at a time: the first point's before it, the last point's after it.
double RampValueAt(const std::vector<RampPoint>& points, double seconds);

// Points for the block [start, start + length) at the sample rate, in offset order.
std::vector<BlockPoint> RampPointsInBlock(const std::vector<RampPoint>& points, int64_t start, int32_t length,
                                          double sampleRate);

}  // namespace HostTool
