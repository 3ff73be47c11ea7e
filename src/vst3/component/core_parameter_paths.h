#pragma once
// How a host's normalized value of each core parameter reaches the core: its core index and, for
// the linear curve over a finite range, the plain value in one multiply-add and one bound, with
// everything that depends only on the entry worked out once. Every other curve and range takes
// the parameter table's own conversion. Either way the value equals the table's toPlain.
#include <cstdint>
#include <vector>

#include "vst3/component/parameter_table.h"

class CoreParameterPaths {
public:
    explicit CoreParameterPaths(const ParameterTable& table, bool logarithmicCurves);

    // The core parameters' count: ids below it are core parameters.
    uint32_t size() const { return static_cast<uint32_t>(paths_.size()); }

    // The core's index of core parameter id (below size()).
    int32_t coreIndex(uint32_t id) const { return paths_[id].coreIndex; }

    // The plain value of core parameter id (below size()) at the normalized value.
    float plain(const ParameterTable& table, uint32_t id, double normalized) const
    {
        const Path& path = paths_[id];
        const float n = static_cast<float>(normalized);
        if (!path.linear)
            return table.toPlain(n, path.min, path.max, path.curve);
        // The same steps as the table's linear conversion: a NaN falls to 0, the input is bounded
        // to 0..1, the result to the range.
        const float bounded = n > 0.0f ? (n < 1.0f ? n : 1.0f) : 0.0f;
        const float value = path.min + bounded * path.span;
        return value < path.low ? path.low : (value > path.high ? path.high : value);
    }

private:
    struct Path {
        int32_t coreIndex;
        bool linear;  // the linear curve over a finite range of a finite width
        int32_t curve;
        float min;
        float max;
        float span;  // max - min
        float low;   // the lower and upper of min and max
        float high;
    };
    std::vector<Path> paths_;
};
