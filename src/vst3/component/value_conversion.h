#pragma once
// Normalized (0..1) <-> plain value conversions, in single precision. The linear ones are inline:
// the process path converts every parameter change of every block.
#include <cstdint>

#include "vst3/component/parameter_entry.h"

// Curves 15 to 22 are logarithmic only when the core enables them.
inline bool IsLogarithmicCurve(int32_t curve, bool logarithmicCurvesEnabled)
{
    return logarithmicCurvesEnabled && curve >= ParameterCurve::FirstLogarithmic &&
           curve <= ParameterCurve::LastLogarithmic;
}

// value between a and b (either order). NaN (from a malformed range) falls to the low end instead
// of travelling on; a NaN bound gives way to the other, as fmin and fmax do.
inline float ClampBetween(float value, float a, float b)
{
    const float low = (a > b || a != a) ? b : a;
    const float high = (a < b || a != a) ? b : a;
    if (value != value || value < low)
        return low;
    return value > high ? high : value;
}

// Always in [0, 1]; a value that has no sensible position (NaN) gives 0.
float ToNormalized(float plain, float min, float max, int32_t curve, bool logarithmicCurvesEnabled);

// The logarithmic curve of ToPlain, for a normalized value already in [0, 1].
float LogarithmicPlain(float normalized, float min, float max);

// Always between min and max (either order); a NaN normalized value counts as 0.
inline float ToPlain(float normalized, float min, float max, int32_t curve, bool logarithmicCurvesEnabled)
{
    // Both curves are monotonic, so bounding the input changes no in-range result and keeps
    // out-of-range hosts' values from overflowing.
    const float n = ClampBetween(normalized, 0.0f, 1.0f);
    const float plain =
        IsLogarithmicCurve(curve, logarithmicCurvesEnabled) ? LogarithmicPlain(n, min, max) : min + n * (max - min);
    return ClampBetween(plain, min, max);
}
