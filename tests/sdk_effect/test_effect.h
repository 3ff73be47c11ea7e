#pragma once
// A small stereo effect on the project's AudioEffect, with the bus set a host meets in practice:
// a main stereo pair, an inactive side-chain input and a MIDI input.
#include "sdk/vst/audio_effect.h"

namespace EffectTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr float kGain = 0.5f;

class TestEffect : public AudioEffect
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = AudioEffect::initialize(context);
        if (result != kResultOk)
            return result;
        addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
        addAudioInput(STR16("Side In"), SpeakerArr::kStereo, kAux, 0);
        addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
        addEventInput(STR16("Midi In"), 16);
        return kResultOk;
    }

    // Scales main input into main output, so that a test sees the call arrive.
    tresult PLUGIN_API process(ProcessData& data) override
    {
        if (data.numInputs < 1 || data.numOutputs < 1)
            return kResultFalse;
        const AudioBusBuffers& in = data.inputs[0];
        AudioBusBuffers& out = data.outputs[0];
        for (int32 channel = 0; channel < out.numChannels && channel < in.numChannels; ++channel) {
            for (int32 sample = 0; sample < data.numSamples; ++sample)
                out.channelBuffers32[channel][sample] = kGain * in.channelBuffers32[channel][sample];
        }
        return kResultOk;
    }

    const ProcessSetup& currentSetup() const { return processSetup; }
    FUnknown* hostContextHeld() const { return hostContext; }
};

}  // namespace EffectTest
