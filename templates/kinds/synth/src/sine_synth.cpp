/*
 * Plays sine voices at one level on both channels of the main output. Each block's MIDI is handed
 * to the voices first and waits there; process then clears the output, renders the voices and adds
 * their samples to it. Level and release are read once a block, so a change made during a block
 * takes effect in the next one.
 */
#include "sine_synth.h"

#include <iterator>

using namespace qvcore;

namespace {

enum Parameter : int32_t { kLevel, kRelease };

const ParameterDefinition kParameters[] = {
    {.name = "Level", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = -60.0f,
     .maximum = 6.0f, .defaultValue = -6.0f, .minusInfinityAtBottom = true, .curve = kCurveLinear},
    {.name = "Release", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 5.0f,
     .maximum = 2000.0f, .defaultValue = 150.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
};

}  // namespace

std::unique_ptr<CoreInstance> OpenProductInstance(const OpenInstanceRecord& open)
{
    return std::make_unique<SineSynth>(open);
}

SineSynth::SineSynth(const OpenInstanceRecord& open)
    : ProductCore(open, kParameters, static_cast<int32_t>(std::size(kParameters)))
{
}

// The block's MIDI comes before the block, each event at its frame in the block.
void SineSynth::hostMidiEvents(const HostMidiEventsRecord& events) { voices_.takeNotes(events); }

// Writes every frame of both output channels, silence included.
int32_t SineSynth::process(const ProcessRecord& block)
{
    float* const left = block.channels[0];
    float* const right = block.channels[1];
    for (int32_t frame = 0; frame < block.frameCount; ++frame)
        left[frame] = right[frame] = 0.0f;
    const float level = gainOf(kLevel);
    // The callback runs once for each sounding voice in a frame, so the samples are added to the
    // cleared buffers; assigning them would keep just the last voice.
    voices_.render(block.frameCount, sampleRate(), smoothingOf(kRelease), [&](int32_t frame, uint8_t, float sample) {
        left[frame] += sample * level;
        right[frame] += sample * level;
    });
    return 0;
}
