/*
 * Turns attack and release times into per-sample rates, then steps the level by addition while
 * rising and by multiplication while falling.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSilence = 0.001f;  // -60 dB

}  // namespace

Envelope::Rates Envelope::RatesFor(float attackMs, float releaseMs, float sampleRate)
{
    const float attackSamples = std::max(attackMs * 0.001f * sampleRate, 1.0f);
    const float releaseSamples = std::max(releaseMs * 0.001f * sampleRate, 1.0f);
    // At 300 ms and 48 kHz there are 14400 samples, so the factor is 0.001^(1/14400), about
    // 0.99952.
    return {1.0f / attackSamples, std::pow(kSilence, 1.0f / releaseSamples)};
}

float Envelope::next(const Rates& rates)
{
    switch (stage_) {
    case Stage::Attack:
        // Rises from the current level, which start() leaves alone, so a retriggered voice does
        // not drop to zero.
        level_ += rates.attackStep;
        if (level_ >= 1.0f) {
            level_ = 1.0f;
            stage_ = Stage::Hold;
        }
        break;
    case Stage::Release:
        level_ *= rates.releaseFactor;
        if (level_ < kSilence)
            stop();
        break;
    case Stage::Hold:
    case Stage::Idle:
        break;
    }
    return level_;
}
