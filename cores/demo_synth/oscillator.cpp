/*
 * Computes one waveform sample per call from a phase counted in cycles. The sample is taken at the
 * old phase, then the phase advances and wraps, so the first sample after a reset is at phase 0.
 */
#include "oscillator.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Smooths a unit step at phase 0 over one sample on either side.
float stepCorrection(float phase, float increment)
{
    if (phase < increment) {
        const float t = phase / increment;
        // At phase 0 this is -1, so the saw gives -1 + 1 = 0, the middle of its jump.
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float wrap(float phase)
{
    return phase >= 1.0f ? phase - std::floor(phase) : phase;
}

}  // namespace

float Oscillator::next(Waveform waveform, float increment)
{
    const float phase = phase_;
    phase_ = wrap(phase_ + increment);
    switch (waveform) {
    case Waveform::Saw:
        return 2.0f * phase - 1.0f - stepCorrection(phase, increment);
    case Waveform::Square: {
        const float level = phase < 0.5f ? 1.0f : -1.0f;
        // The falling edge at 0.5 is the same step seen half a cycle on, hence the shifted phase
        // and opposite sign.
        return level + stepCorrection(phase, increment) - stepCorrection(wrap(phase + 0.5f), increment);
    }
    case Waveform::Sine:
        break;
    }
    return std::sin(kTwoPi * phase);
}

float NextSine(float& phase, float increment)
{
    const float value = std::sin(kTwoPi * phase);
    phase = wrap(phase + increment);
    return value;
}
