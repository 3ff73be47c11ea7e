#pragma once
// An effect that takes MIDI, so its table ends with the 130 MIDI controller proxies, with three
// core parameters: Gain 0..10 and Mix -1..1 (linear), Mode (Low, Mid, High).
#include <cstring>

#include "controller_support/controlled_instance.h"

namespace ControllerTest {

inline constexpr uint32_t kCoreParameters = 3;
inline constexpr uint32_t kProxies = 130;

inline qvcore::ParameterDescription Parameter(const char* name, float minimum, float maximum, const char* list = "")
{
    qvcore::ParameterDescription parameter{};
    std::strncpy(parameter.name, name, sizeof parameter.name - 1);
    std::strncpy(parameter.valueList, list, sizeof parameter.valueList - 1);
    parameter.valueKind = *list != 0 ? qvcore::kParameterValueKindList : 0;
    parameter.automatable = 1;
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.curve = 1;
    return parameter;
}

inline qvcore::CoreDescription MidiEffect()
{
    qvcore::CoreDescription description = BaseDescription();
    description.setInt32(qvcore::DescriptionField::EffectTakesMidi, 1);
    return description;
}

// The core's scripts as every test starts with them.
inline void ScriptMidiEffect()
{
    const qvcore::CoreDescription description = MidiEffect();
    Core().setDescription(static_cast<int32_t>(qvcore::PluginFormat::Vst3), &description);
    const qvcore::ParameterDescription parameters[] = {Parameter("Gain", 0.0f, 10.0f), Parameter("Mix", -1.0f, 1.0f),
                                               Parameter("Mode", 0.0f, 2.0f, "Low\tMid\tHigh")};
    Core().setParameters(parameters, kCoreParameters);
}

class MidiEffectInstance : public ControlledInstance {
protected:
    static void SetUpTestSuite()
    {
        DescribeCoreOnce(MidiEffect());
        ScriptMidiEffect();
    }
    // Scripted answers and callbacks would reach into the next test.
    void TearDown() override
    {
        ControlledInstance::TearDown();
        Core().reset();
        ScriptMidiEffect();
    }
};

}  // namespace ControllerTest
