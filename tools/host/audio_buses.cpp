/*
 * Gives the process call its bus structures and sample memory, and settles speaker layouts with
 * the plug-in beforehand. Both start from the arrangements the plug-in reports at that moment. An
 * AudioBuses object therefore has to be built after the negotiation, since its channel counts do
 * not follow later changes.
 */
#include "audio_buses.h"

#include <algorithm>

#include "pluginterfaces/vst/vstspeaker.h"

namespace HostTool {

using namespace Steinberg;

namespace {

// A bus whose arrangement cannot be read counts as empty, which gives it no channels but keeps its
// place, so indices still match the plug-in's. A negative bus count is taken as none.
std::vector<Vst::SpeakerArrangement> Arrangements(Vst::IComponent* component, Vst::IAudioProcessor* processor,
                                                  Vst::BusDirection direction)
{
    std::vector<Vst::SpeakerArrangement> arrangements(std::max(component->getBusCount(Vst::kAudio, direction), 0));
    for (size_t i = 0; i < arrangements.size(); ++i)
        if (processor->getBusArrangement(direction, static_cast<int32>(i), arrangements[i]) != kResultOk)
            arrangements[i] = Vst::SpeakerArr::kEmpty;
    return arrangements;
}

}  // namespace

AudioBuses::AudioBuses(Vst::IComponent* component, Vst::IAudioProcessor* processor, Vst::BusDirection direction,
                       int32 blockSize)
{
    const std::vector<Vst::SpeakerArrangement> arrangements = Arrangements(component, processor, direction);
    // All three tables are sized before any pointer is taken, so the addresses stored below stay
    // valid for the object's life. A stereo bus at block size 512 gets two vectors of 512 floats
    // and two pointers to them.
    buses_.resize(arrangements.size());
    samples_.resize(arrangements.size());
    pointers_.resize(arrangements.size());
    for (size_t bus = 0; bus < arrangements.size(); ++bus) {
        Vst::BusInfo info{};
        // A bus whose info cannot be read is recorded as not main.
        main_.push_back(component->getBusInfo(Vst::kAudio, direction, static_cast<int32>(bus), info) == kResultOk &&
                        info.busType == Vst::kMain);
        const int32 channels = Vst::SpeakerArr::getChannelCount(arrangements[bus]);
        samples_[bus].assign(channels, std::vector<float>(blockSize));
        for (std::vector<float>& channel : samples_[bus])
            pointers_[bus].push_back(channel.data());
        buses_[bus].numChannels = channels;
        buses_[bus].silenceFlags = 0;
        // Taken after the last push_back, which could have moved the pointer list.
        buses_[bus].channelBuffers32 = pointers_[bus].empty() ? nullptr : pointers_[bus].data();
    }
}

void AudioBuses::clear()
{
    for (auto& bus : samples_)
        for (auto& channel : bus)
            std::fill(channel.begin(), channel.end(), 0.0f);
    // No flag is set although the samples are zero: a set bit would declare that channel silent,
    // and the caller may fill the buffers next.
    for (auto& bus : buses_)
        bus.silenceFlags = 0;
}

tresult NegotiateArrangements(Vst::IComponent* component, Vst::IAudioProcessor* processor,
                              std::optional<Vst::SpeakerArrangement> input, std::optional<Vst::SpeakerArrangement> output,
                              const std::map<int32, Vst::SpeakerArrangement>& otherInputs)
{
    std::vector<Vst::SpeakerArrangement> inputs = Arrangements(component, processor, Vst::kInput);
    std::vector<Vst::SpeakerArrangement> outputs = Arrangements(component, processor, Vst::kOutput);
    if (input && !inputs.empty())
        inputs[0] = *input;
    // Indices outside the plug-in's input buses are ignored. These entries come after the main
    // input, so one for bus 0 would replace it.
    for (const auto& [bus, arrangement] : otherInputs)
        if (bus >= 0 && static_cast<size_t>(bus) < inputs.size())
            inputs[bus] = arrangement;
    if (output && !outputs.empty())
        outputs[0] = *output;
    // The call takes a complete list for both directions, which is why the buses nobody asked
    // about are passed along with their present arrangement.
    return processor->setBusArrangements(inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
                                         outputs.empty() ? nullptr : outputs.data(), static_cast<int32>(outputs.size()));
}

// The values are bus indices among all audio inputs: with a main bus 0 and auxiliary buses 1 and 2
// the result is 1, 2.
std::vector<int32> SideChainBuses(Vst::IComponent* component)
{
    std::vector<int32> buses;
    for (int32 bus = 0; bus < component->getBusCount(Vst::kAudio, Vst::kInput); ++bus) {
        Vst::BusInfo info{};
        if (component->getBusInfo(Vst::kAudio, Vst::kInput, bus, info) == kResultOk && info.busType == Vst::kAux)
            buses.push_back(bus);
    }
    return buses;
}

}  // namespace HostTool
