#pragma once
// A stereo effect with one side-chain input that the core wants as one channel, and two linear
// core parameters (0..10 and -1..1). Each test gets a fresh component set up for blocks of up
// to kMaxBlock samples.
#include <cstring>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"

inline qvcore::ParameterDescription LinearParameter(const char* name, float minimum, float maximum)
{
    qvcore::ParameterDescription parameter{};
    std::strncpy(parameter.name, name, sizeof parameter.name - 1);
    parameter.automatable = 1;
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.curve = 1;
    return parameter;
}

// The longest block the host announces at setup.
inline constexpr Steinberg::int32 kMaxBlock = 64;

class EffectProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qvcore::CoreDescription description = BaseDescription();
        description.setUint32(qvcore::DescriptionField::AuxInputCount, 1);
        description.setInt32(qvcore::DescriptionField::AuxInputsAsOneChannel, 1);
        DescribeCoreOnce(description);
        const qvcore::ParameterDescription parameters[] = {LinearParameter("Gain", 0.0f, 10.0f),
                                                   LinearParameter("Mix", -1.0f, 1.0f)};
        Core().setParameters(parameters, 2);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kMaxBlock, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), Steinberg::kResultOk);
        Core().clearJournal();
    }

    Steinberg::IPtr<VST3Plugin> component_;
};
