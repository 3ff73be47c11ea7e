/*
 * Plays sine voices on the main output and repeats each on one of two auxiliary outputs, chosen by
 * comparing its key with the split parameter. The block's MIDI is stored first; process then
 * collects the output pointers, clears the buffers that exist and adds every voice sample to its
 * two outputs. Level, release and split are read once a block.
 */
#include "split_synth.h"

#include <cmath>
#include <iterator>

using namespace qvcore;

namespace {

enum Parameter : int32_t { kLevel, kRelease, kSplit };

const ParameterDefinition kParameters[] = {
    {.name = "Level", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = -60.0f,
     .maximum = 6.0f, .defaultValue = -6.0f, .minusInfinityAtBottom = true, .curve = kCurveLinear},
    {.name = "Release", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 5.0f,
     .maximum = 2000.0f, .defaultValue = 150.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
    // The lowest key of the upper part (60: middle C).
    {.name = "Split", .unit = "key", .valueNames = {}, .kind = ParameterKind::List, .minimum = 0.0f, .maximum = 127.0f,
     .defaultValue = 60.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
};
constexpr int32_t kAuxOutputs = 2;

}  // namespace

std::unique_ptr<CoreInstance> OpenProductInstance(const OpenInstanceRecord& open)
{
    return std::make_unique<SplitSynth>(open);
}

SplitSynth::SplitSynth(const OpenInstanceRecord& open)
    : ProductCore(open, kParameters, static_cast<int32_t>(std::size(kParameters)))
{
}

void SplitSynth::hostMidiEvents(const HostMidiEventsRecord& events) { voices_.takeNotes(events); }

// Writes every frame of every output it has, silence included. An auxiliary output's two pointers
// are null when the host left that bus inactive: it is skipped then.
int32_t SplitSynth::process(const ProcessRecord& block)
{
    float* outputs[1 + kAuxOutputs][2] = {{block.channels[0], block.channels[1]}};
    // Entries not filled here stay null from the initialiser. With one extra output, outputs[2] is
    // null, and the notes from the split key up are heard on the main output alone.
    for (int32_t aux = 0; aux < kAuxOutputs && aux < block.extraOutputCount; ++aux) {
        outputs[1 + aux][0] = block.extraOutputs[aux][0];
        outputs[1 + aux][1] = block.extraOutputs[aux][1];
    }
    for (auto& output : outputs)
        for (float* channel : output)
            if (channel)
                for (int32_t frame = 0; frame < block.frameCount; ++frame)
                    channel[frame] = 0.0f;
    const float level = gainOf(kLevel);
    // The parameter is a float, so it is rounded to a whole key before the comparison. At 60, key
    // 59 goes to outputs[1] and key 60 to outputs[2]; at 0 no key is below the split.
    const auto split = static_cast<uint8_t>(std::lround(value(kSplit)));
    voices_.render(block.frameCount, sampleRate(), smoothingOf(kRelease), [&](int32_t frame, uint8_t key, float sample) {
        const float out = sample * level;
        for (float** output : {outputs[0], outputs[key < split ? 1 : 2]})
            for (int channel = 0; channel < 2; ++channel)
                if (output[channel])
                    output[channel][frame] += out;
    });
    return 0;
}
