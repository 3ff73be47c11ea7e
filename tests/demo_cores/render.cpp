/*
 * Drives a core host with consecutive blocks and joins what the buffers hold after each call into
 * continuous channels. Effects work in place: the input is copied into the main channels,
 * processed and read back from there. The host keeps its state between calls, so a second render
 * continues where the first ended. Activating the host is left to the caller.
 */
#include "render.h"

#include <algorithm>

std::vector<std::vector<float>> RenderEffect(DemoCoreHost& host, const std::vector<float>& input, int32_t channelCount)
{
    // Empty input still returns channelCount vectors, each of them empty.
    std::vector<std::vector<float>> output(channelCount);
    for (size_t start = 0; start < input.size(); start += kTestBlock) {
        // The last block may be shorter: 1000 samples run as 480, 480 and 40, so output and input
        // have equal length.
        const auto frames = static_cast<int32_t>(std::min<size_t>(kTestBlock, input.size() - start));
        AudioBlock block(channelCount, 0, frames);
        for (auto& channel : block.main)
            std::copy_n(input.begin() + start, frames, channel.begin());
        host.process(block);
        for (int32_t channel = 0; channel < channelCount; ++channel)
            output[channel].insert(output[channel].end(), block.main[channel].begin(), block.main[channel].end());
    }
    return output;
}

SynthOutput RenderSynth(DemoCoreHost& host, int32_t blockCount, const std::vector<std::vector<TimedMidiWord>>& events)
{
    SynthOutput output;
    for (int32_t index = 0; index < blockCount; ++index) {
        // Events are sent before process so that they belong to this block.
        if (static_cast<size_t>(index) < events.size() && !events[index].empty())
            host.sendMidi(events[index]);
        AudioBlock block(2, 2, kTestBlock);
        // Whatever the buffers held before must not survive: the core writes every sample.
        for (auto* channels : {&block.main, &block.extra})
            for (auto& channel : *channels)
                std::fill(channel.begin(), channel.end(), 0.75f);
        host.process(block);
        for (int side = 0; side < 2; ++side) {
            output.main[side].insert(output.main[side].end(), block.main[side].begin(), block.main[side].end());
            output.aux[side].insert(output.aux[side].end(), block.extra[side].begin(), block.extra[side].end());
        }
    }
    return output;
}
