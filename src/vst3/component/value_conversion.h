#pragma once
// Normalized (0..1) <-> plain value conversions, in single precision.
#include <cstdint>

// Curves 15 to 22 are logarithmic only when the core enables them.
bool IsLogarithmicCurve(int32_t curve, bool logarithmicCurvesEnabled);

// Always in [0, 1]; a value that has no sensible position (NaN) gives 0.
float ToNormalized(float plain, float min, float max, int32_t curve, bool logarithmicCurvesEnabled);
// Always between min and max (either order); a NaN normalized value counts as 0.
float ToPlain(float normalized, float min, float max, int32_t curve, bool logarithmicCurvesEnabled);
