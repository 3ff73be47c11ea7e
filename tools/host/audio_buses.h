#pragma once
// The audio buses of one direction with a block of float buffers for every channel, as the
// process call wants them: every bus has buffers, active or not.
#include <map>
#include <optional>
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

// Asks the plug-in for these main input and output arrangements (a side not given keeps the
// plug-in's own) and these of other input buses by index, with its other buses as they are. Hosts
// ask also when the buses already have them, since plug-ins settle their layout then. Returns the
// plug-in's answer.
Steinberg::tresult NegotiateArrangements(Steinberg::Vst::IComponent* component, Steinberg::Vst::IAudioProcessor* processor,
                                         std::optional<Steinberg::Vst::SpeakerArrangement> input,
                                         std::optional<Steinberg::Vst::SpeakerArrangement> output,
                                         const std::map<Steinberg::int32, Steinberg::Vst::SpeakerArrangement>& otherInputs = {});

// The indices of the side-chain (auxiliary) input buses, in order.
std::vector<Steinberg::int32> SideChainBuses(Steinberg::Vst::IComponent* component);

}  // namespace HostTool
