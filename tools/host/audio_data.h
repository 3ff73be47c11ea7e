#pragma once
// Audio as the tool handles it between files and the plug-in: 32-bit float, one vector per
// channel, all of one length.
#include <cstddef>
#include <vector>

namespace HostTool {

enum class SampleFormat { Pcm16, Pcm24, Pcm32, Float32 };

struct AudioData {
    double sampleRate = 0;
    SampleFormat format = SampleFormat::Float32;  // what the file held; the writer's choice is separate
    std::vector<std::vector<float>> channels;

    size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

}  // namespace HostTool
