/*
 * Plays one note: start() fixes its pitch, loudness and age, and render() mixes the enveloped
 * oscillators into the outputs.
 */
#include "voice.h"

#include <cmath>

namespace {

// Room for several voices at full velocity before the sum clips.
constexpr float kVoiceLevel = 0.25f;

}  // namespace

float NoteFrequency(float note)
{
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void Voice::start(int32_t note, float velocity, float sampleRate, uint64_t order)
{
    // A voice that is still sounding keeps its phases, because a jump in mid-cycle would be heard
    // as a click.
    if (!active()) {
        oscillator_.reset();
        subPhase_ = 0.0f;
    }
    note_ = note;
    increment_ = NoteFrequency(static_cast<float>(note)) / sampleRate;
    amplitude_ = kVoiceLevel * velocity;
    order_ = order;
    sustained = false;
    envelope_.start();
}

void Voice::render(const VoiceOutputs& out, int32_t first, int32_t count, Waveform waveform, float pitchFactor,
                   const Envelope::Rates& rates)
{
    const float increment = increment_ * pitchFactor;
    // Ends early once the release reaches silence; the remaining frames keep what other voices
    // added.
    for (int32_t frame = first; frame < first + count && active(); ++frame) {
        const float level = envelope_.next(rates) * amplitude_;
        const float tone = oscillator_.next(waveform, increment) * level;
        const float sub = NextSine(subPhase_, 0.5f * increment) * level;
        for (int side = 0; side < 2; ++side) {
            if (out.main[side])
                out.main[side][frame] += tone;
            if (out.sub[side])
                out.sub[side][frame] += sub;
        }
    }
}
