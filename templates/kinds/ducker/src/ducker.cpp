/*
 * Lowers the main stereo signal while a side-chain key is loud. For each frame the key's loudest
 * channel feeds a peak follower that rises at once and falls at the release rate; its level
 * against the threshold picks one of two target gains, and a smoother moves the applied gain
 * there. Level and gain carry over between blocks, so a block boundary makes no jump.
 */
#include "ducker.h"

#include <cmath>
#include <iterator>

using namespace qvcore;

namespace {

enum Parameter : int32_t { kThreshold, kDepth, kAttack, kRelease };

const ParameterDefinition kParameters[] = {
    {.name = "Threshold", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = -60.0f,
     .maximum = 0.0f, .defaultValue = -30.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
    {.name = "Depth", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 0.0f,
     .maximum = 48.0f, .defaultValue = 12.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
    {.name = "Attack", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 0.1f,
     .maximum = 100.0f, .defaultValue = 5.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
    {.name = "Release", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 10.0f,
     .maximum = 2000.0f, .defaultValue = 200.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
};

}  // namespace

std::unique_ptr<CoreInstance> OpenProductInstance(const OpenInstanceRecord& open)
{
    return std::make_unique<Ducker>(open);
}

Ducker::Ducker(const OpenInstanceRecord& open) : ProductCore(open, kParameters, static_cast<int32_t>(std::size(kParameters)))
{
}

// The key is the side-chain input's channels (auxInputChannels[0] of them: 2, or 1 when the host
// gave a mono bus). Without a key (no side-chain bus, or the host gave it no buffer) nothing ducks.
int32_t Ducker::process(const ProcessRecord& block)
{
    float* const* key = block.auxInputCount > 0 ? block.auxInputs[0] : nullptr;
    const int32_t keyChannels = key ? block.auxInputChannels[0] : 0;
    // Decibels to linear factors, once per block: a threshold of -30 dB becomes about 0.032, and a
    // depth of 12 dB a gain of about 0.25.
    const float threshold = std::pow(10.0f, value(kThreshold) / 20.0f);
    const float ducked = std::pow(10.0f, -value(kDepth) / 20.0f);
    const float attack = smoothingOf(kAttack);
    const float fall = 1.0f - smoothingOf(kRelease);
    for (int32_t frame = 0; frame < block.frameCount; ++frame) {
        float peak = 0;
        for (int32_t channel = 0; channel < keyChannels; ++channel)
            peak = std::fmax(peak, std::fabs(key[channel][frame]));
        // With no key the peak is 0 and the level just decays, so the gain finds its way back to
        // 1. At a release of 200 ms, a key stopping at level 1 takes about 690 ms to sink below
        // -30 dB.
        keyLevel_ = std::fmax(peak, keyLevel_ * fall);
        const float target = keyLevel_ > threshold ? ducked : 1.0f;
        // The attack rate applies in both directions; release acts only by delaying the moment the
        // target returns to 1.
        gain_ += (target - gain_) * attack;
        block.channels[0][frame] *= gain_;
        block.channels[1][frame] *= gain_;
    }
    return 0;
}
