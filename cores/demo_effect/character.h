#pragma once
// The Mode control's colouring of the signal: none, a soft saturation, or a bit and rate crusher.
#include <cstdint>

#include "effect_parameters.h"

struct CrusherState {
    float held = 0.0f;
    int32_t countdown = 0;
};

// Samples a crushed signal holds each value for, at a sample rate (a quarter of 44.1 kHz).
int32_t CrusherHoldSamples(float sampleRate);

float ApplyCharacter(EffectMode mode, float input, int32_t holdSamples, CrusherState& crusher);
