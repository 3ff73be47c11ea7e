/*
 * Runs the effect in place on the host's channel buffers, one block at a time. Gain and wet share
 * are ramps that get a new target each block and advance once per frame, while the cutoff moves
 * once per block in followTone(). prepare() clears the per-channel histories and sets starting_,
 * which makes the next block jump to the current settings before any ramp begins.
 */
#include "demo_effect.h"

#include <cmath>

#include "effect_description.h"

using namespace qvcore;

namespace {

constexpr DemoCoreIdentity kEffectIdentity{"Demo Effect", kEffectStateMagic, kEffectStateLayoutId,
                                                kEffectStateLayoutVersion};
// Share of the way to a new Tone setting the filter moves each block.
constexpr float kToneGlide = 0.5f;

}  // namespace

// A virtual call from the DemoCore constructor could not reach this class's override, so prepare()
// is called here, once the parameters exist.
DemoEffect::DemoEffect(const OpenInstanceRecord& open) : DemoCore(kEffectIdentity, EffectParameters(), open)
{
    prepare();
}

// The floor counts as true silence, where the formula would still give 0.001 at -60 dB. Above it,
// -20 dB gives 0.1.
float DemoEffect::targetGain()
{
    const float db = parameters().value(EffectParameter::Gain);
    return db <= kEffectGainFloorDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float DemoEffect::targetWet()
{
    return parameters().value(EffectParameter::Bypass) >= 0.5f ? 0.0f : 1.0f;
}

void DemoEffect::prepare()
{
    jumpToSettings();
    toneState_ = {};
    crusherState_ = {};
    starting_ = true;
}

void DemoEffect::jumpToSettings()
{
    gain_.jumpTo(targetGain());
    wet_.jumpTo(targetWet());
    cutoffHz_ = parameters().value(EffectParameter::Tone);
    tone_.setCutoff(cutoffHz_, sampleRate());
}

// Glides on a logarithmic scale, so that each block moves the same musical distance.
void DemoEffect::followTone()
{
    const float target = parameters().value(EffectParameter::Tone);
    if (cutoffHz_ == target)
        return;
    // Half the way in logarithmic terms: from 200 Hz towards 20000 Hz the blocks give 2000, then
    // about 6325. The glide alone would only approach the target, so the last hertz is skipped.
    const float next = cutoffHz_ * std::pow(target / cutoffHz_, kToneGlide);
    cutoffHz_ = std::fabs(next - target) < 1.0f ? target : next;
    tone_.setCutoff(cutoffHz_, sampleRate());
}

void DemoEffect::processBlock(const ProcessRecord& block)
{
    const int32_t channelCount = MainChannelCount(channelFormat());
    const int32_t frames = block.frameCount;
    if (starting_) {
        jumpToSettings();
        starting_ = false;
    }
    // Must be read before beginBlock() sets the ramp going for this block.
    const bool wasBypassed = wet_.current() == 0.0f;
    wet_.beginBlock(targetWet(), frames);
    // Both conditions are needed: a fade towards bypass has target 0 but still has to be rendered.
    // Gain jumps meanwhile, so it is already in place when the effect returns.
    if (wet_.settled() && wet_.target() == 0.0f) {
        gain_.jumpTo(targetGain());
        return;  // in place: the input is the output
    }
    gain_.beginBlock(targetGain(), frames);
    if (wasBypassed) {
        // Coming back from bypass: start from silence instead of stale filter history.
        toneState_ = {};
        crusherState_ = {};
    }
    followTone();
    const auto mode = static_cast<EffectMode>(std::lround(parameters().value(EffectParameter::Mode)));
    const int32_t hold = CrusherHoldSamples(sampleRate());
    for (int32_t frame = 0; frame < frames; ++frame) {
        const float gain = gain_.next();
        const float wet = wet_.next();
        for (int32_t channel = 0; channel < channelCount; ++channel) {
            float* samples = block.channels[channel];
            if (samples == nullptr)
                continue;
            const float dry = samples[frame];
            // Crusher and filter histories are kept per channel, while gain and wet are drawn once
            // per frame so that the channels stay in step.
            const float coloured = ApplyCharacter(mode, dry, hold, crusherState_[channel]);
            const float processed = tone_.process(coloured, toneState_[channel]) * gain;
            // With dry 0.8, processed 0.4 and wet 0.25 the result is 0.7; wet 0 returns the input.
            samples[frame] = dry + wet * (processed - dry);
        }
    }
}
