/*
 * Shapes one sample at a time; only the crusher carries state between calls, so each channel needs
 * its own CrusherState.
 */
#include "character.h"

#include <cmath>

namespace {

constexpr float kWarmDrive = 1.5f;
constexpr float kCrushLevels = 32.0f;  // per unit: 6 bits over -1 .. 1

}  // namespace

int32_t CrusherHoldSamples(float sampleRate)
{
    // 44100 and 48000 both give 4, 96000 gives 9.
    const auto hold = static_cast<int32_t>(std::lround(sampleRate / 11025.0f));
    return hold < 1 ? 1 : hold;
}

float ApplyCharacter(EffectMode mode, float input, int32_t holdSamples, CrusherState& crusher)
{
    switch (mode) {
    case EffectMode::Warm:
        // Unity gain for small signals, rounding off the peaks.
        return std::tanh(kWarmDrive * input) / kWarmDrive;
    case EffectMode::Crush:
        // A fresh state has countdown 0, so the first sample is taken at once; with a hold of 4 it
        // lasts four calls. An input of 0.3 becomes 10 / 32 = 0.3125.
        if (crusher.countdown <= 0) {
            crusher.held = std::round(input * kCrushLevels) / kCrushLevels;
            crusher.countdown = holdSamples;
        }
        --crusher.countdown;
        return crusher.held;
    case EffectMode::Clean:
        break;
    }
    return input;
}
