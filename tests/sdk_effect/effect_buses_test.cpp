// Buses of an AudioEffect as a host sees them: through IComponent and IAudioProcessor only.
#include "counting_host.h"
#include "query.h"
#include "test_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace EffectTest;

namespace {

// Gives each test a freshly initialized effect, seen through the two interfaces a host would use.
// Its buses are a stereo main input, a stereo side-chain, a stereo output and an event input.
class EffectBuses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(effect->initialize(static_cast<FUnknown*>(&host)), kResultOk);
        component = Query<IComponent>(effect->unknownCast());
        processor = Query<IAudioProcessor>(effect->unknownCast());
        ASSERT_TRUE(component && processor);
    }

    // Runs even when an assertion in SetUp failed. The interface references are given back before
    // terminate, as a host would do; the effect itself lives on through its own pointer.
    void TearDown() override
    {
        component = nullptr;
        processor = nullptr;
        effect->terminate();
    }

    // Reads the current arrangements in bus order. The count comes from IComponent and the
    // arrangements from IAudioProcessor, so the two interfaces have to agree on which buses exist.
    std::vector<SpeakerArrangement> arrangements(BusDirection dir)
    {
        std::vector<SpeakerArrangement> result;
        for (int32 index = 0; index < component->getBusCount(kAudio, dir); ++index) {
            SpeakerArrangement arrangement = 0;
            EXPECT_EQ(processor->getBusArrangement(dir, index, arrangement), kResultTrue);
            result.push_back(arrangement);
        }
        return result;
    }

    // Declared before the effect because members are destroyed in reverse order: the host context
    // must outlive the effect that was initialized with it.
    CountingHost host;
    // owned takes over the reference that new already gave the object; adding another would leak
    // the effect.
    IPtr<TestEffect> effect = owned(new TestEffect);
    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
};

TEST_F(EffectBuses, ComponentReportsEachBusAsAdded)
{
    struct BusCase
    {
        MediaType type;
        BusDirection dir;
        int32 index;
        std::u16string name;
        int32 channels;
        BusType busType;
        uint32 flags;
    };
    // Flags of 0 mark the side-chain as a bus the host has to switch on itself. For the event bus
    // the channel count means event channels, 16 here, not speakers.
    const BusCase cases[] = {
        {kAudio, kInput, 0, u"Stereo In", 2, kMain, BusInfo::kDefaultActive},
        {kAudio, kInput, 1, u"Side In", 2, kAux, 0},
        {kAudio, kOutput, 0, u"Stereo Out", 2, kMain, BusInfo::kDefaultActive},
        {kEvent, kInput, 0, u"Midi In", 16, kMain, BusInfo::kDefaultActive},
    };
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);
    for (const BusCase& c : cases) {
        // Copying the characters one by one into a narrow string works only because these names
        // are plain ASCII.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(c.type, c.dir, c.index, info), kResultTrue);
        EXPECT_EQ(info.mediaType, c.type);
        EXPECT_EQ(info.direction, c.dir);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), c.name);
        EXPECT_EQ(info.channelCount, c.channels);
        EXPECT_EQ(info.busType, c.busType);
        EXPECT_EQ(info.flags, c.flags);
    }
}

TEST_F(EffectBuses, HelpersHandOutTheListedBusesAndNullOutsideThem)
{
    EXPECT_EQ(effect->getAudioInput(1)->getArrangement(), SpeakerArr::kStereo);
    EXPECT_NE(effect->getAudioInput(0), effect->getAudioInput(1));
    // With two inputs, -1 and 2 are the nearest indexes outside the list; with one output, -1 and
    // 1 are.
    for (int32 index : {-1, 2})
        EXPECT_EQ(effect->getAudioInput(index), nullptr) << index;
    for (int32 index : {-1, 1})
        EXPECT_EQ(effect->getAudioOutput(index), nullptr) << index;
    // Buses can still be added after initialize, and the host's count follows at once.
    AudioBus* added = effect->addAudioOutput(STR16("Aux Out"), SpeakerArr::kMono, kAux);
    EXPECT_EQ(effect->getAudioOutput(1), added);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 2);
}

TEST_F(EffectBuses, ActivateBusSwitchesTheNamedBusOnly)
{
    ASSERT_FALSE(effect->getAudioInput(1)->isActive());
    EXPECT_EQ(component->activateBus(kAudio, kInput, 1, true), kResultTrue);
    EXPECT_TRUE(effect->getAudioInput(1)->isActive());
    // The main input is inactive although its flags say kDefaultActive. That flag only advises the
    // host; the state changes through activateBus.
    EXPECT_FALSE(effect->getAudioInput(0)->isActive());
    EXPECT_EQ(component->activateBus(kAudio, kInput, 1, false), kResultTrue);
    EXPECT_FALSE(effect->getAudioInput(1)->isActive());
    EXPECT_EQ(component->activateBus(kAudio, kInput, 2, true), kInvalidArgument);
    // There is no event output at all, so even index 0 is out of range.
    EXPECT_EQ(component->activateBus(kEvent, kOutput, 0, true), kInvalidArgument);
}

TEST_F(EffectBuses, ArrangementQueriesOutsideTheBusesAreInvalid)
{
    struct QueryCase
    {
        BusDirection dir;
        int32 index;
    };
    // The last case uses a direction that is neither kInput (0) nor kOutput (1).
    const QueryCase cases[] = {{kInput, -1}, {kInput, 2}, {kOutput, 1}, {2, 0}};
    for (const QueryCase& c : cases) {
        // An arbitrary mark that shows a refused query leaves the caller's variable untouched.
        SpeakerArrangement arrangement = 0x1234;
        EXPECT_EQ(processor->getBusArrangement(c.dir, c.index, arrangement), kInvalidArgument)
            << c.dir << " " << c.index;
        EXPECT_EQ(arrangement, 0x1234u);
    }
}

TEST_F(EffectBuses, ArrangementsOneForEachBusAreAcceptedAndReported)
{
    struct AcceptedCase
    {
        std::vector<SpeakerArrangement> ins, outs;
        int32 mainChannels;
    };
    // mainChannels is the speaker count of the first input: 6 for 5.1, 1 for mono, 2 for stereo.
    // The second case gives main input and side-chain different arrangements, so mixing up their
    // order would show.
    const AcceptedCase cases[] = {
        {{SpeakerArr::k51, SpeakerArr::kMono}, {SpeakerArr::k51}, 6},
        {{SpeakerArr::kMono, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, 1},
        {{SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, 2},
    };
    // Copied because setBusArrangements takes pointers to non-const arrangements. The cases build
    // on each other: each starts from the buses the last one left.
    for (AcceptedCase c : cases) {
        EXPECT_EQ(processor->setBusArrangements(c.ins.data(), 2, c.outs.data(), 1), kResultTrue);
        EXPECT_EQ(arrangements(kInput), c.ins);
        EXPECT_EQ(arrangements(kOutput), c.outs);
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(kAudio, kInput, 0, info), kResultTrue);
        EXPECT_EQ(info.channelCount, c.mainChannels);
    }
}

TEST_F(EffectBuses, RefusedArrangementsLeaveEveryBusAsItWas)
{
    // The arrays are as long as the largest counts below, 3 and 2, so those counts stay within
    // bounds. They are all mono, so a single entry taken over would stand out against the stereo
    // buses.
    SpeakerArrangement ins[3] = {SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono};
    SpeakerArrangement outs[2] = {SpeakerArr::kMono, SpeakerArr::kMono};
    struct RefusedCase
    {
        const char* what;
        SpeakerArrangement* inputs;
        int32 numIns;
        SpeakerArrangement* outputs;
        int32 numOuts;
        tresult expected;
    };
    // Counts that do not match the buses, or a missing array, are refused with kResultFalse;
    // negative counts are answered with kInvalidArgument.
    const RefusedCase cases[] = {
        {"side-chain missing", ins, 1, outs, 1, kResultFalse},
        {"one input too many", ins, 3, outs, 1, kResultFalse},
        {"output missing", ins, 2, outs, 0, kResultFalse},
        {"one output too many", ins, 2, outs, 2, kResultFalse},
        {"no input array", nullptr, 2, outs, 1, kResultFalse},
        {"no output array", ins, 2, nullptr, 1, kResultFalse},
        {"negative input count", ins, -1, outs, 1, kInvalidArgument},
        {"negative output count", ins, 2, outs, -1, kInvalidArgument},
    };
    const std::vector<SpeakerArrangement> stereoPair = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    for (const RefusedCase& c : cases) {
        EXPECT_EQ(processor->setBusArrangements(c.inputs, c.numIns, c.outputs, c.numOuts), c.expected) << c.what;
        // Checked after every case, because a request could fail on its outputs after its inputs
        // were already changed, as in "output missing".
        EXPECT_EQ(arrangements(kInput), stereoPair) << c.what;
        EXPECT_EQ(arrangements(kOutput), std::vector<SpeakerArrangement>{SpeakerArr::kStereo}) << c.what;
    }
}

// The effect is not initialized here, so it has no buses yet. Zero arrangements match zero buses,
// and the null arrays do no harm; one of each is already too many.
TEST(EffectWithoutBuses, AcceptsOnlyTheEmptyRequest)
{
    IPtr<TestEffect> effect = owned(new TestEffect);
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    EXPECT_EQ(effect->setBusArrangements(nullptr, 0, nullptr, 0), kResultTrue);
    EXPECT_EQ(effect->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
}

}  // namespace
