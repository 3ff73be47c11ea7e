// An effect offering only 5.1, which it withholds from Reaper.
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "setup_support/arrangement_request.h"
#include "setup_support/bus_listing.h"
#include "setup_support/named_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::Ask;
using SetupTest::BusSeen;
using SetupTest::Buses;
using SetupTest::NamedHost;

namespace {

CoreDescription FivePointOneOnly()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::StereoLayout, 0);
    description.setInt32(DescriptionField::Surround51Layout, 1);
    description.setText(DescriptionField::MutexNamePart, "FivePointOneOnly");
    return description;
}

class SurroundWithheld : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(FivePointOneOnly()); }

    IPtr<VST3Plugin> component = MakeComponent();
};

// Buses are built with the host known at that moment: none on the first initialisation, so
// Reaper gets the 5.1 buses and blocks through them reach the core (in the channel format the
// instance has, since Reaper may not ask for 5.1). Once recognised, a later initialisation
// withholds them.
TEST_F(SurroundWithheld, ReaperGetsTheSurroundBusesOnTheFirstInitialisationOnly)
{
    NamedHost reaper(u"REAPER");
    ASSERT_EQ(component->initialize(&reaper), kResultOk);
    EXPECT_EQ(Buses(*component, kAudio, kOutput), (std::vector<BusSeen>{{"5.1 Out", 0x3F, kMain, true}}));
    EXPECT_EQ(Ask(*component, {{0x3F}, {0x3F}}), kResultFalse);
    EXPECT_EQ(Buses(*component, kAudio, kInput), (std::vector<BusSeen>{{"5.1 In", 0x3F, kMain, true}}));
    AudioBlock block(16);
    block.addInput(6);
    block.addOutput(6);
    Core().clearJournal();
    EXPECT_EQ(component->process(block.data()), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::Process), 1);
    component->terminate();

    ASSERT_EQ(component->initialize(&reaper), kResultOk);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(Ask(*component, {{0x3F}, {0x3F}}), kResultFalse);
    component->terminate();
}

TEST_F(SurroundWithheld, OtherHostsGetFivePointOne)
{
    NamedHost host(u"Some Host");
    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(Buses(*component, kAudio, kOutput), (std::vector<BusSeen>{{"5.1 Out", 0x3F, kMain, true}}));
    EXPECT_EQ(Ask(*component, {{0x3F}, {0x3F}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), 8);
    component->terminate();
}

}  // namespace
