#pragma once
// The audio buses of one direction with a block of float buffers for every channel, as the
// process call wants them: every bus has buffers, active or not.
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace HostTool {

class AudioBuses {
public:
    AudioBuses(Steinberg::Vst::IComponent* component, Steinberg::Vst::IAudioProcessor* processor,
               Steinberg::Vst::BusDirection direction, Steinberg::int32 blockSize);
    AudioBuses(const AudioBuses&) = delete;
    AudioBuses& operator=(const AudioBuses&) = delete;

    Steinberg::int32 count() const { return static_cast<Steinberg::int32>(buses_.size()); }
    Steinberg::Vst::AudioBusBuffers* data() { return buses_.empty() ? nullptr : buses_.data(); }
    Steinberg::int32 channels(Steinberg::int32 bus) const { return buses_[bus].numChannels; }
    float* channel(Steinberg::int32 bus, Steinberg::int32 index) { return samples_[bus][index].data(); }
    bool isMain(Steinberg::int32 bus) const { return main_[bus]; }
    void clear();

private:
    std::vector<Steinberg::Vst::AudioBusBuffers> buses_;
    std::vector<std::vector<std::vector<float>>> samples_;
    std::vector<std::vector<float*>> pointers_;
    std::vector<bool> main_;
};

// Asks the plug-in for main buses of the input's channel count (1 or 2) on both sides, also when
// they already have it, since hosts always do and plug-ins settle their layout then. A plug-in that
// refuses keeps its own layout and the input is fitted to it.
void NegotiateArrangements(Steinberg::Vst::IComponent* component, Steinberg::Vst::IAudioProcessor* processor,
                           Steinberg::int32 inputChannels);

}  // namespace HostTool
