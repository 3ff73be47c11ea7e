#include "vst3/component/core_parameter_paths.h"

#include <algorithm>
#include <cmath>

#include "vst3/component/value_conversion.h"

CoreParameterPaths::CoreParameterPaths(const ParameterTable& table, bool logarithmicCurves)
{
    paths_.reserve(table.coreParameterCount());
    for (uint32_t id = 0; id < table.coreParameterCount(); ++id) {
        const ParameterEntry& entry = *table.entry(id);
        const float span = entry.max - entry.min;
        const bool linear = !IsLogarithmicCurve(entry.curve, logarithmicCurves) && std::isfinite(entry.min) &&
                            std::isfinite(entry.max) && std::isfinite(span);
        paths_.push_back({static_cast<int32_t>(entry.id), linear, entry.curve, entry.min, entry.max, span,
                          std::min(entry.min, entry.max), std::max(entry.min, entry.max)});
    }
}
