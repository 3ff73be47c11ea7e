// A mono instrument with two auxiliary outputs and no inputs.
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/arrangement_request.h"
#include "setup_support/bus_listing.h"
#include "setup_support/named_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::ArrangementRequest;
using SetupTest::Ask;
using SetupTest::BusSeen;
using SetupTest::Buses;
using SetupTest::NamedHost;
using SetupTest::ReportedChannelFormats;

namespace {

// Stereo is switched off as well as mono switched on, because the base description would otherwise
// still offer a stereo main output.
CoreDescription MonoInstrument()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::Instrument, 1);
    description.setInt32(DescriptionField::StereoLayout, 0);
    description.setInt32(DescriptionField::MonoLayout, 1);
    description.setUint32(DescriptionField::AuxOutputCount, 2);
    description.setText(DescriptionField::MutexNamePart, "MonoInstrument");
    return description;
}

// Bit masks of VST3 speakers: 0x80000 is the mono speaker, 0x3 is left plus right. Tests compare
// against this one list after accepted and refused requests alike, since neither may alter the
// buses.
const std::vector<BusSeen> kOutputs{
    {"Mono Out", 0x80000, kMain, true}, {"Aux 1", 0x3, kMain, true}, {"Aux 2", 0x3, kMain, true}};

class InstrumentSetup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(MonoInstrument()); }
    void SetUp() override
    {
        ASSERT_EQ(component->initialize(&host), kResultOk);
        // Drops whatever initialize sent to the core, so that ReportedChannelFormats shows what
        // the test's own requests caused.
        Core().clearJournal();
    }
    void TearDown() override { component->terminate(); }

    // Declared before the component and so destroyed after it: the host object passed to
    // initialize outlives the plugin.
    NamedHost host{u"Some Host"};
    IPtr<VST3Plugin> component = MakeComponent();
};

TEST_F(InstrumentSetup, HasMidiInTheMainOutputAndNumberedAuxiliaryOutputs)
{
    EXPECT_EQ(Buses(*component, kEvent, kInput), (std::vector<BusSeen>{{"Midi In", 0, kMain, true}}));
    EXPECT_EQ(Buses(*component, kAudio, kOutput), kOutputs);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
}

// The core is in its main output's format from initialize on (this program starts instances in
// stereo); without a main input an instrument is matched by its main output alone.
TEST_F(InstrumentSetup, StartsInItsMainOutputsFormatAndAcceptsItWithoutInputs)
{
    EXPECT_EQ(component->channelFormat(), ChannelFormat::Mono);
    ASSERT_EQ(Ask(*component, {{}, {0x80000, 0x3, 0x3}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), ChannelFormat::Mono);
    EXPECT_TRUE(ReportedChannelFormats().empty());
    EXPECT_EQ(Buses(*component, kAudio, kOutput), kOutputs);
}

TEST_F(InstrumentSetup, RefusesOtherOutputsAndKeepsItsBuses)
{
    // In turn: a stereo main output, no buses at all, and a 5.1 output asked for together with a
    // mono and a stereo input.
    const std::vector<ArrangementRequest> refused{
        {{}, {0x3, 0x3, 0x3}}, {{}, {}}, {{0x80000, 0x3}, {0x3F}}};
    for (const ArrangementRequest& request : refused) {
        EXPECT_EQ(Ask(*component, request), kResultFalse);
        EXPECT_EQ(Buses(*component, kAudio, kOutput), kOutputs);
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    }
    // A refusal also has to stay unknown to the core: no channel format may have been sent by any
    // of the three requests.
    EXPECT_TRUE(ReportedChannelFormats().empty());
}

// An instrument's buses are its own and are never rebuilt: a request naming an input it does not
// have is refused, since a host would trust the answer and pass that input.
TEST_F(InstrumentSetup, WithAnInputItDoesNotHaveIsRefusedAndKeepsItsBuses)
{
    const int32_t before = component->channelFormat();
    EXPECT_EQ(Ask(*component, {{0x80000}, {0x80000}}), kResultFalse);
    EXPECT_EQ(component->channelFormat(), before);
    EXPECT_EQ(Buses(*component, kAudio, kOutput), kOutputs);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    EXPECT_TRUE(ReportedChannelFormats().empty());
}

}  // namespace
