/*
 * Evaluates an automation ramp at any time and samples it at the positions where a processing
 * block needs a point.
 */
#include "ramp_schedule.h"

#include <cmath>

namespace HostTool {

double RampValueAt(const std::vector<RampPoint>& points, double seconds)
{
    if (points.empty())
        return 0;
    if (seconds < points.front().seconds)
        return points.front().value;
    // Reaching a segment means the time is not before its start, so two points at the same time
    // are stepped over and never divide by zero. Points (0 s, 0) and (2 s, 1) give 0.25 at 0.5 s.
    for (size_t i = 1; i < points.size(); ++i) {
        const RampPoint& from = points[i - 1];
        const RampPoint& to = points[i];
        if (seconds < to.seconds)
            return from.value + (to.value - from.value) * (seconds - from.seconds) / (to.seconds - from.seconds);
    }
    return points.back().value;
}

std::vector<BlockPoint> RampPointsInBlock(const std::vector<RampPoint>& points, int64_t start, int32_t length,
                                          double sampleRate)
{
    std::vector<BlockPoint> result;
    if (points.empty() || length <= 0)
        return result;
    const auto valueAtSample = [&](int64_t sample) { return RampValueAt(points, sample / sampleRate); };
    result.push_back({0, valueAtSample(start)});
    for (const RampPoint& point : points) {
        // The value is taken at the rounded sample, not copied from the breakpoint. The block's
        // two end samples are left out here because they are added separately.
        const int64_t sample = std::llround(point.seconds * sampleRate);
        if (sample > start && sample < start + length - 1)
            result.push_back({static_cast<int32_t>(sample - start), valueAtSample(sample)});
    }
    if (length > 1)
        result.push_back({length - 1, valueAtSample(start + length - 1)});
    return result;
}

}  // namespace HostTool
