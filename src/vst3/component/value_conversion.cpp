#include "vst3/component/value_conversion.h"

#include <cmath>

#include "vst3/component/parameter_entry.h"

namespace {

// log10 that stays finite near zero, so that a value at the bottom of the range lands far below 0.
float SafeLog10(float y)
{
    if (std::fabs(y) < 1e-36f)
        return -1e35f;
    return std::log10(y);
}

// NaN (from a malformed range) falls to the low end instead of travelling on.
float ClampBetween(float value, float a, float b)
{
    const float low = std::fmin(a, b);
    const float high = std::fmax(a, b);
    if (std::isnan(value) || value < low)
        return low;
    return value > high ? high : value;
}

}  // namespace

bool IsLogarithmicCurve(int32_t curve, bool logarithmicCurvesEnabled)
{
    return logarithmicCurvesEnabled && curve >= ParameterCurve::FirstLogarithmic &&
           curve <= ParameterCurve::LastLogarithmic;
}

float ToNormalized(float plain, float min, float max, int32_t curve, bool logarithmicCurvesEnabled)
{
    float normalized = 0.0f;
    if (IsLogarithmicCurve(curve, logarithmicCurvesEnabled)) {
        const float logRange = SafeLog10(max - min + 1.0f);
        normalized = logRange == 0.0f ? 0.0f : SafeLog10(plain - min + 1.0f) / logRange;
    } else {
        normalized = min == max ? 0.0f : (plain - min) / (max - min);
    }
    return ClampBetween(normalized, 0.0f, 1.0f);
}

float ToPlain(float normalized, float min, float max, int32_t curve, bool logarithmicCurvesEnabled)
{
    // Both curves are monotonic, so bounding the input changes no in-range result and keeps
    // out-of-range hosts' values from overflowing.
    const float n = ClampBetween(normalized, 0.0f, 1.0f);
    float plain = 0.0f;
    if (IsLogarithmicCurve(curve, logarithmicCurvesEnabled)) {
        const float range = max - min + 1.0f;
        plain = range == 1.0f ? min
                              : min + (std::pow(10.0f, n * SafeLog10(range)) - 1.0f) / (range - 1.0f) * (max - min);
    } else {
        plain = min + n * (max - min);
    }
    return ClampBetween(plain, min, max);
}
