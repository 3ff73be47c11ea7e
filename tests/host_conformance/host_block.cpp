/*
 * Owns the sample memory of a simulated host and presents it as VST 3 ProcessData. The constructor
 * asks the component for its buses once and links samples, channel pointers and bus buffers;
 * prepare then refills the same memory for each block, and unwrittenOutputs looks for leftover
 * markers after processing. A changed bus arrangement needs a new HostBlock.
 */
#include "host_block.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {

// buses() reads maxFrames_, so that member must stay declared ahead of the two bus vectors.
HostBlock::HostBlock(IComponent& component, int32_t maxFrames)
    : maxFrames_(maxFrames), inputs_(buses(component, kInput)), outputs_(buses(component, kOutput))
{
    link(inputs_, inputPointers_, inputBuffers_);
    link(outputs_, outputPointers_, outputBuffers_);
    data_.processMode = kRealtime;
    data_.symbolicSampleSize = kSample32;
    data_.numInputs = static_cast<int32>(inputBuffers_.size());
    data_.numOutputs = static_cast<int32>(outputBuffers_.size());
    data_.inputs = inputBuffers_.empty() ? nullptr : inputBuffers_.data();
    data_.outputs = outputBuffers_.empty() ? nullptr : outputBuffers_.data();
}

std::vector<HostBlock::Bus> HostBlock::buses(IComponent& component, BusDirection direction) const
{
    std::vector<Bus> result;
    for (int32 i = 0; i < component.getBusCount(kAudio, direction); ++i) {
        BusInfo info{};
        component.getBusInfo(kAudio, direction, i, info);
        // A negative channel count is taken as 0, and such a bus still keeps its place so that
        // indexes match the component's.
        result.emplace_back(static_cast<size_t>(std::max(info.channelCount, 0)),
                            std::vector<float>(static_cast<size_t>(maxFrames_), 0.0f));
    }
    return result;
}

void HostBlock::link(std::vector<Bus>& buses, std::vector<std::vector<float*>>& pointers,
                     std::vector<AudioBusBuffers>& buffers)
{
    // The bus buffers end up holding raw addresses into the pointer vectors, and those into the
    // samples, so neither may grow after linking.
    for (Bus& bus : buses) {
        std::vector<float*> channels;
        for (std::vector<float>& channel : bus)
            channels.push_back(channel.data());
        pointers.push_back(std::move(channels));
    }
    for (std::vector<float*>& channels : pointers) {
        AudioBusBuffers buffer{};
        buffer.numChannels = static_cast<int32>(channels.size());
        buffer.channelBuffers32 = channels.data();
        buffers.push_back(buffer);
    }
}

void HostBlock::disable(BusDirection direction, size_t bus)
{
    std::vector<Bus>& buses = direction == kInput ? inputs_ : outputs_;
    std::vector<AudioBusBuffers>& buffers = direction == kInput ? inputBuffers_ : outputBuffers_;
    // With its channels gone the bus is skipped by prepare and unwrittenOutputs, while the bus
    // count the plug-in sees stays the same.
    buses[bus].clear();
    buffers[bus].numChannels = 0;
    buffers[bus].channelBuffers32 = nullptr;
}

ProcessData& HostBlock::prepare(int32_t frames)
{
    frames = std::min(frames, maxFrames_);
    // The phase shifts by 7 samples per channel and 13 per bus, so channels carry different
    // signals: at sample 0, channel 1 of bus 0 holds 0.25 * sin(0.35), about 0.086.
    for (size_t b = 0; b < inputs_.size(); ++b)
        for (size_t c = 0; c < inputs_[b].size(); ++c)
            for (int32_t i = 0; i < frames; ++i)
                inputs_[b][c][i] = 0.25f * std::sin(0.05f * static_cast<float>(i + 7 * c + 13 * b));
    for (Bus& bus : outputs_)
        for (std::vector<float>& channel : bus)
            std::fill(channel.begin(), channel.end(), kUnwritten);
    for (AudioBusBuffers& buffer : inputBuffers_)
        buffer.silenceFlags = 0;
    for (AudioBusBuffers& buffer : outputBuffers_)
        buffer.silenceFlags = 0;
    data_.numSamples = frames;
    return data_;
}

std::vector<std::string> HostBlock::unwrittenOutputs() const
{
    std::vector<std::string> unwritten;
    for (size_t b = 0; b < outputs_.size(); ++b)
        for (size_t c = 0; c < outputs_[b].size(); ++c) {
            const std::vector<float>& channel = outputs_[b][c];
            // One marker left within the current block is enough to report the channel; samples
            // past numSamples still hold it and are not looked at.
            if (std::any_of(channel.begin(), channel.begin() + data_.numSamples,
                            [](float sample) { return sample == kUnwritten; }))
                unwritten.push_back("output " + std::to_string(b) + " channel " + std::to_string(c));
        }
    return unwritten;
}

}  // namespace Conformance
