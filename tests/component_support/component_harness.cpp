#include "component_support/component_harness.h"

#include "hook/description_cache.h"

using namespace qvcore;

namespace {

TestCoreClient& Client()
{
    // Created on first use and kept until the process ends, so all tests share one core and one
    // journal.
    static TestCoreClient client;
    return client;
}

}  // namespace

const TestCoreControl& Core() { return Client().control(); }

std::vector<TestCoreCall> RequestsToCore()
{
    std::vector<TestCoreCall> requests;
    for (const TestCoreCall& call : Client().journal())
        if (call.direction == TestCoreDirection::ToCore)
            requests.push_back(call);
    return requests;
}

std::vector<TestCoreCall> RequestsToCore(CoreOpcode opcode)
{
    std::vector<TestCoreCall> requests;
    for (const TestCoreCall& call : RequestsToCore())
        if (call.opcode == static_cast<int32_t>(opcode))
            requests.push_back(call);
    return requests;
}

void DescribeCoreOnce(const CoreDescription& description)
{
    ASSERT_TRUE(Client().loaded());
    // Must precede DescribeCore, whose result is cached. A failed ASSERT leaves only this
    // function; the caller carries on.
    Core().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    ASSERT_TRUE(DescribeCore(static_cast<int32_t>(PluginFormat::Vst3)).isValid());
}

Steinberg::IPtr<VST3Plugin> MakeComponent()
{
    Steinberg::FUnknown* created = VST3Plugin::createInstance(nullptr);
    // The creation reference is handed over as it stands.
    return Steinberg::owned(static_cast<VST3Plugin*>(static_cast<Steinberg::Vst::IAudioProcessor*>(created)));
}

CoreDescription BaseDescription()
{
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::ProductName, "TestPlug");
    description.setText(DescriptionField::PluginName, "Test Plug");
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::DefaultChannelFormat, 1);
    description.setUint32(DescriptionField::StateLayoutId, 0x51564C59);
    description.setUint32(DescriptionField::StateLayoutVersion, 3);
    return description;
}
