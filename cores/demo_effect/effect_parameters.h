#pragma once
// The demo effect's parameters, in the core's numbering.
#include <cstdint>

#include "parameter_set.h"

namespace EffectParameter {
inline constexpr int32_t Gain = 0;  // dB; the bottom of the range is silence
inline constexpr int32_t Tone = 1;  // low-pass cutoff in Hz
inline constexpr int32_t Mode = 2;  // EffectMode
inline constexpr int32_t Bypass = 3;
}  // namespace EffectParameter

enum class EffectMode : int32_t { Clean = 0, Warm = 1, Crush = 2 };

inline constexpr float kEffectGainFloorDb = -60.0f;
inline constexpr float kEffectGainCeilingDb = 12.0f;
inline constexpr float kEffectToneLowestHz = 200.0f;
inline constexpr float kEffectToneHighestHz = 20000.0f;

ParameterSet EffectParameters();
