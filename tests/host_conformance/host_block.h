#pragma once
// The buffers a host gives a block, laid out as the component's buses say (getBusInfo's channel
// counts, every bus, active or not, as the SDK's host process data does): inputs carry a signal,
// outputs start with a marker no plug-in writes, so an output channel left unwritten shows.
#include <cstdint>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace Conformance {

class HostBlock {
public:
    static constexpr float kUnwritten = -12345.0f;

    // Buffers of maxFrames samples for every audio bus the component reports now.
    HostBlock(Steinberg::Vst::IComponent& component, int32_t maxFrames);
    // As JUCE's loader passes a bus it disabled: no channels.
    void disable(Steinberg::Vst::BusDirection direction, size_t bus);

    // The block of `frames` samples, inputs filled and outputs marked afresh.
    Steinberg::Vst::ProcessData& prepare(int32_t frames);
    // "output b channel c" for every output channel of the block still holding the marker.
    std::vector<std::string> unwrittenOutputs() const;
    int32_t outputChannels(size_t bus) const { return static_cast<int32_t>(outputs_[bus].size()); }

private:
    using Bus = std::vector<std::vector<float>>;
    std::vector<Bus> buses(Steinberg::Vst::IComponent& component, Steinberg::Vst::BusDirection direction) const;
    static void link(std::vector<Bus>& buses, std::vector<std::vector<float*>>& pointers,
                     std::vector<Steinberg::Vst::AudioBusBuffers>& buffers);

    int32_t maxFrames_;
    std::vector<Bus> inputs_;
    std::vector<Bus> outputs_;
    std::vector<std::vector<float*>> inputPointers_;
    std::vector<std::vector<float*>> outputPointers_;
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuffers_;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBuffers_;
    Steinberg::Vst::ProcessData data_{};
};

}  // namespace Conformance
