// An effect offering quad, 5.1 and 7.1 in every host, Reaper included; no stereo.
#include <memory>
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

namespace {

// Checks which layout the component builds at first and how it answers arrangement requests,
// depending on the host name it sees at initialisation. The description built here is set once for
// the suite; each test then initialises a component with a NamedHost, may ask for an arrangement,
// and reads back the buses and the format code.
CoreDescription SurroundInEveryHost()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::StereoLayout, 0);
    description.setInt32(DescriptionField::QuadLayout, 1);
    description.setInt32(DescriptionField::Surround51Layout, 1);
    description.setInt32(DescriptionField::Surround71Layout, 1);
    description.setInt32(DescriptionField::SurroundInEveryHost, 1);
    description.setText(DescriptionField::MutexNamePart, "SurroundInEveryHost");
    return description;
}

class SurroundInReaper : public ::testing::Test {
protected:
    // Runs before any fixture object exists, and so before the component member is made from the
    // description.
    static void SetUpTestSuite() { DescribeCoreOnce(SurroundInEveryHost()); }
    void TearDown() override { component->terminate(); }

    void start(const char16_t* hostName)
    {
        host = std::make_unique<NamedHost>(hostName);
        ASSERT_EQ(component->initialize(host.get()), kResultOk);
    }

    // Inputs first, then outputs; the expected lists depend on this order.
    std::vector<BusSeen> mainBuses()
    {
        std::vector<BusSeen> buses = Buses(*component, kAudio, kInput);
        for (const BusSeen& output : Buses(*component, kAudio, kOutput))
            buses.push_back(output);
        return buses;
    }

    std::unique_ptr<NamedHost> host;  // outlives the component's hold on it
    IPtr<VST3Plugin> component = MakeComponent();
};

// No arrangement is requested here, so the buses show the component's own first choice, the same
// for both names. Each name needs a fresh component, since the host is given at initialisation.
TEST_F(SurroundInReaper, QuadComesBeforeFivePointOneWhenTheBusesAreFirstBuilt)
{
    for (const char16_t* name : {u"REAPER", u"Some Host"}) {
        IPtr<VST3Plugin> fresh = MakeComponent();
        NamedHost host(name);
        ASSERT_EQ(fresh->initialize(&host), kResultOk);
        EXPECT_EQ(Buses(*fresh, kAudio, kInput), (std::vector<BusSeen>{{"Quad In", 0x33, kMain, true}}));
        EXPECT_EQ(Buses(*fresh, kAudio, kOutput), (std::vector<BusSeen>{{"Quad Out", 0x33, kMain, true}}));
        fresh->terminate();
    }
}

struct ReaperCase {
    SpeakerArrangement asked;
    int32_t code;
    SpeakerArrangement built;
    const char* inputName;
    const char* outputName;
};

class ReaperRequest : public SurroundInReaper, public ::testing::WithParamInterface<ReaperCase> {};

TEST_P(ReaperRequest, IsTakenAsTheLayoutReaperMeans)
{
    start(u"REAPER");
    const ReaperCase& request = GetParam();
    ASSERT_EQ(Ask(*component, {{request.asked}, {request.asked}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), request.code);
    EXPECT_EQ(mainBuses(), (std::vector<BusSeen>{{request.inputName, request.built, kMain, true},
                                                 {request.outputName, request.built, kMain, true}}));
}

// 0x3F is taken as it is. 0xFF and 0xF are replaced by layouts with as many channels: 0x63F also
// has eight speaker bits and 0x33 also has four, so only the meaning of the channels changes, not
// their number.
INSTANTIATE_TEST_SUITE_P(Masks, ReaperRequest,
                         ::testing::Values(ReaperCase{0x3F, 8, 0x3F, "5.1 In", "5.1 Out"},
                                           ReaperCase{0xFF, 12, 0x63F, "7.1 In", "7.1 Out"},
                                           ReaperCase{0xF, 6, 0x33, "Quad In", "Quad Out"}));

TEST_F(SurroundInReaper, OtherHostsGetNoSubstitution)
{
    start(u"Some Host");
    // Moves away from the initial quad first, so the checks below can tell a refused request that
    // changes nothing from one that falls back to the default.
    ASSERT_EQ(Ask(*component, {{0x3F}, {0x3F}}), kResultOk);
    for (const SpeakerArrangement mask : {SpeakerArrangement{0xFF}, SpeakerArrangement{0xF}}) {
        // The masks that Reaper gets translated are refused here, and buses and format code stay
        // at 5.1.
        EXPECT_EQ(Ask(*component, {{mask}, {mask}}), kResultFalse);
        EXPECT_EQ(mainBuses(), (std::vector<BusSeen>{{"5.1 In", 0x3F, kMain, true}, {"5.1 Out", 0x3F, kMain, true}}));
        EXPECT_EQ(component->channelFormat(), 8);
    }
}

}  // namespace
