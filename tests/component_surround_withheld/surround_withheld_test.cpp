// An effect offering only 5.1, which it withholds from Reaper.
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/arrangement_request.h"
#include "setup_support/bus_listing.h"
#include "setup_support/named_host.h"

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

// The buses a host is shown are the ones it may then ask for, from the first initialisation on.
TEST_F(SurroundWithheld, ReaperIsShownNoSurroundBusesOnAnyInitialisation)
{
    NamedHost reaper(u"REAPER");
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(component->initialize(&reaper), kResultOk);
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
        EXPECT_EQ(component->getBusCount(kAudio, kOutput), 0);
        EXPECT_EQ(Ask(*component, {{0x3F}, {0x3F}}), kResultFalse);
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
        component->terminate();
    }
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
