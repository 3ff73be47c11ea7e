// An AudioEffect driven as a host drives it: initialise with a host context, ask for each
// interface, set up and run processing, terminate.
#include "counting_host.h"
#include "query.h"
#include "test_effect.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <array>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace EffectTest;

namespace {

// TestEffect has several interface bases, and each can sit at its own address inside the object.
// Casting to the exact base before the pointer becomes void* keeps that address; casting
// TestEffect* straight to void* would give the start of the object, which a correct queryInterface
// answer need not equal.
template <class Interface>
void* AsInterface(TestEffect& effect)
{
    return static_cast<Interface*>(&effect);
}

TEST(EffectInterfaces, EachInterfaceIsAnsweredWithOneReferenceAdded)
{
    struct InterfaceCase
    {
        const char* name;
        const FUID& iid;
        void* expected;
    };
    IPtr<TestEffect> effect = owned(new TestEffect);
    const InterfaceCase cases[] = {
        {"FUnknown", FUnknown::iid, effect->unknownCast()},
        // The component base's own IPluginBase, not the one IComponent extends.
        {"IPluginBase", IPluginBase::iid, static_cast<IPluginBase*>(static_cast<ComponentBase*>(effect.get()))},
        {"IComponent", IComponent::iid, AsInterface<IComponent>(*effect)},
        {"IConnectionPoint", IConnectionPoint::iid, AsInterface<IConnectionPoint>(*effect)},
        {"IAudioProcessor", IAudioProcessor::iid, AsInterface<IAudioProcessor>(*effect)},
        {"IProcessContextRequirements", IProcessContextRequirements::iid,
         AsInterface<IProcessContextRequirements>(*effect)},
    };
    // Counted while the IPtr holds its own reference. Each pass of the loop releases what
    // queryInterface added, so one baseline serves every row: references + 1 inside a pass,
    // references again before the next.
    const int32 references = effect->getRefCount();
    for (const InterfaceCase& c : cases) {
        void* found = nullptr;
        EXPECT_EQ(effect->queryInterface(c.iid, &found), kResultOk) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
        EXPECT_EQ(effect->getRefCount(), references + 1) << c.name;
        // The interfaces in the table each lead back to FUnknown by single inheritance, so the
        // untyped pointer can be released through FUnknown whichever row it came from.
        if (found)
            static_cast<FUnknown*>(found)->release();
    }
}

TEST(EffectInterfaces, OtherInterfacesAreRefused)
{
    IPtr<TestEffect> effect = owned(new TestEffect);
    const int32 references = effect->getRefCount();
    for (const FUID* iid : {&IEditController::iid, &IAudioPresentationLatency::iid, &IMessage::iid}) {
        // A non-null start value shows that the refusal itself writes null. Starting from nullptr,
        // a pointer that was never touched would pass as well.
        void* found = reinterpret_cast<void*>(1);
        EXPECT_EQ(effect->queryInterface(*iid, &found), kNoInterface);
        EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(effect->getRefCount(), references);
}

TEST(EffectLifecycle, HoldsTheHostContextFromInitializeToTerminate)
{
    CountingHost host;
    IPtr<TestEffect> effect = owned(new TestEffect);
    auto component = Query<IComponent>(effect->unknownCast());
    ASSERT_TRUE(component);
    // Read before initialize, so the later checks are relative and do not depend on the count a
    // fresh host starts with.
    const uint32 unheld = host.referenceCount();

    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(effect->hostContextHeld(), static_cast<FUnknown*>(&host));
    EXPECT_EQ(host.referenceCount(), unheld + 1);
    // The base refuses a second initialize, and TestEffect returns that result before it adds any
    // bus. The audio input count therefore stays at 2, where carrying on would make it 4. The
    // refused call must not keep a reference either, or the count after terminate would be unheld
    // + 1.
    EXPECT_EQ(component->initialize(&host), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 2);

    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(effect->hostContextHeld(), nullptr);
    EXPECT_EQ(host.referenceCount(), unheld);
    for (MediaType type : {kAudio, kEvent}) {
        for (BusDirection dir : {kInput, kOutput})
            EXPECT_EQ(component->getBusCount(type, dir), 0) << type << " " << dir;
    }

    // The same object must be usable again after terminate. Buses left over from the first round
    // would show here as 4 audio inputs.
    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(component->terminate(), kResultOk);
}

TEST(EffectProcessing, DefaultsUntilTheHostSetsUp)
{
    // Neither initialize nor setupProcessing is called in this test, so the values checked are
    // those the effect has from construction.
    IPtr<TestEffect> effect = owned(new TestEffect);
    auto processor = Query<IAudioProcessor>(effect->unknownCast());
    auto requirements = Query<IProcessContextRequirements>(effect->unknownCast());
    ASSERT_TRUE(processor && requirements);
    const ProcessSetup& setup = effect->currentSetup();
    EXPECT_EQ(setup.processMode, kRealtime);
    EXPECT_EQ(setup.symbolicSampleSize, kSample32);
    EXPECT_EQ(setup.maxSamplesPerBlock, 1024);
    EXPECT_EQ(setup.sampleRate, 44100.0);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    EXPECT_EQ(processor->getTailSamples(), kNoTail);
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);
}

TEST(EffectProcessing, SetupIsKeptOnlyForSamplesItCanProcess)
{
    IPtr<TestEffect> effect = owned(new TestEffect);
    auto processor = Query<IAudioProcessor>(effect->unknownCast());
    ASSERT_TRUE(processor);

    ProcessSetup offline{kOffline, kSample32, 512, 96000.0};
    EXPECT_EQ(processor->setupProcessing(offline), kResultOk);
    // Differs from the accepted setup in all four fields, so a refusal that had already stored any
    // one of them would show in the checks below.
    ProcessSetup doubles{kRealtime, kSample64, 64, 48000.0};
    EXPECT_EQ(processor->setupProcessing(doubles), kResultFalse);

    const ProcessSetup& kept = effect->currentSetup();
    EXPECT_EQ(kept.processMode, kOffline);
    EXPECT_EQ(kept.symbolicSampleSize, kSample32);
    EXPECT_EQ(kept.maxSamplesPerBlock, 512);
    EXPECT_EQ(kept.sampleRate, 96000.0);
}

TEST(EffectProcessing, HostRunsABlockThroughTheProcessor)
{
    CountingHost host;
    IPtr<TestEffect> effect = owned(new TestEffect);
    auto component = Query<IComponent>(effect->unknownCast());
    auto processor = Query<IAudioProcessor>(effect->unknownCast());
    ASSERT_TRUE(component && processor);
    ASSERT_EQ(component->initialize(&host), kResultOk);

    ProcessSetup setup{kRealtime, kSample32, 4, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    // kNotImplemented is the answer expected of this effect, and the block is processed
    // regardless, so a host must not take it as a reason to stop.
    EXPECT_EQ(processor->setProcessing(true), kNotImplemented);

    // Left and right differ at each index, so swapped channels would fail the comparison.
    std::array<float, 4> left{1, 2, 3, 4}, right{-4, -3, -2, -1};
    std::array<float, 4> outLeft{}, outRight{};
    float* inChannels[] = {left.data(), right.data()};
    float* outChannels[] = {outLeft.data(), outRight.data()};
    AudioBusBuffers inputs[2];
    inputs[0].numChannels = 2;
    inputs[0].channelBuffers32 = inChannels;
    // The side chain is off by default, so its channels carry null pointers while the bus still
    // counts in numInputs. TestEffect::process reads only inputs[0]; touching inputs[1] would
    // dereference null.
    float* noSideChain[] = {nullptr, nullptr};
    inputs[1].numChannels = 2;
    inputs[1].channelBuffers32 = noSideChain;
    AudioBusBuffers outputs[1];
    outputs[0].numChannels = 2;
    outputs[0].channelBuffers32 = outChannels;
    ProcessData data;
    data.numSamples = 4;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = outputs;

    EXPECT_EQ(processor->process(data), kResultOk);
    for (size_t i = 0; i < left.size(); ++i) {
        // Exact comparison works because halving these small whole numbers loses nothing in a
        // float: 3 becomes 1.5 and -1 becomes -0.5.
        EXPECT_EQ(outLeft[i], kGain * left[i]) << i;
        EXPECT_EQ(outRight[i], kGain * right[i]) << i;
    }

    EXPECT_EQ(processor->setProcessing(false), kNotImplemented);
    EXPECT_EQ(component->setActive(false), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
}

}  // namespace
