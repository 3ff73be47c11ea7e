#include "vst3/component/value_conversion.h"

#include <cmath>

namespace {

// log10 that stays finite near zero, so that a value at the bottom of the range lands far below 0.
float SafeLog10(float y)
{
    if (std::fabs(y) < 1e-36f)
        return -1e35f;
    return std::log10(y);
}

}  // namespace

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

float LogarithmicPlain(float normalized, float min, float max)
{
    const float range = max - min + 1.0f;
    return range == 1.0f ? min : min + (std::pow(10.0f, normalized * SafeLog10(range)) - 1.0f) / (range - 1.0f) * (max - min);
}
