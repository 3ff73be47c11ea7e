#pragma once
// Runs audio through a demo core block by block.
#include <vector>

#include "demo_core_host.h"

inline constexpr int32_t kTestBlock = 480;

// Feeds input to each of channelCount main channels; returns what each channel held afterwards.
std::vector<std::vector<float>> RenderEffect(DemoCoreHost& host, const std::vector<float>& input,
                                             int32_t channelCount = 2);

struct SynthOutput {
    std::vector<float> main[2];
    std::vector<float> aux[2];
};

// Renders blocks of an instrument; events[i] go with block i (no events for later blocks).
SynthOutput RenderSynth(DemoCoreHost& host, int32_t blockCount, const std::vector<std::vector<TimedMidiWord>>& events);

// MIDI words as the hook packs them: status, then two data bytes, then zero.
constexpr uint32_t MidiWord(uint32_t status, uint32_t data1, uint32_t data2)
{
    return status << 24 | data1 << 16 | data2 << 8;
}
