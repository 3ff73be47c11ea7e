#pragma once
// The demo synth's parameters, in the core's numbering.
#include <cstdint>

#include "parameter_set.h"

namespace SynthParameter {
inline constexpr int32_t Waveform = 0;  // a Waveform
inline constexpr int32_t Attack = 1;    // ms
inline constexpr int32_t Release = 2;   // ms, to silence
inline constexpr int32_t Volume = 3;    // dB; the bottom of the range is silence
}  // namespace SynthParameter

enum class Waveform : int32_t { Saw = 0, Square = 1, Sine = 2 };

inline constexpr float kSynthVolumeFloorDb = -60.0f;
inline constexpr float kSynthLongestReleaseMs = 5000.0f;

ParameterSet SynthParameters();
