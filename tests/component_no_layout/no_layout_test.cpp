// An effect whose description offers no main layout at all.
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/arrangement_request.h"
#include "setup_support/named_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::ArrangementRequest;
using SetupTest::Ask;
using SetupTest::NamedHost;
using SetupTest::ReportedChannelFormats;

namespace {

// Covers an effect left without any main layout by switching off stereo in the base description.
// Each test gets a newly initialized component, which must show no buses and turn down whatever
// arrangement it is asked for, without reporting a channel format.
CoreDescription NoLayout()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::StereoLayout, 0);
    description.setText(DescriptionField::MutexNamePart, "NoLayout");
    return description;
}

class NoLayoutEffect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(NoLayout()); }
    void SetUp() override
    {
        ASSERT_EQ(component->initialize(&host), kResultOk);
        // Drops what initialization recorded, so the tests see only calls they cause themselves.
        Core().clearJournal();
    }
    void TearDown() override { component->terminate(); }

    // Declared before the component, so it is destroyed after it; the component was initialized
    // with a pointer to this host.
    NamedHost host{u"Some Host"};
    IPtr<VST3Plugin> component = MakeComponent();
};

TEST_F(NoLayoutEffect, HasNoBuses)
{
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 0);
}

TEST_F(NoLayoutEffect, RefusesEveryArrangement)
{
    // One component receives all seven in turn. The empty pair is refused as well, although it
    // matches the bus counts of zero.
    const std::vector<ArrangementRequest> requests{{{0x3}, {0x3}},         {{0x80000}, {0x80000}}, {{0x80000}, {0x3}},
                                                   {{0x3F}, {0x3F}},       {{}, {0x3}},            {{}, {}},
                                                   {{0x3, 0x3}, {0x3, 0x3}}};
    for (const ArrangementRequest& request : requests) {
        EXPECT_EQ(Ask(*component, request), kResultFalse);
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    }
    // Checked once after the loop, so it covers every request above.
    EXPECT_TRUE(ReportedChannelFormats().empty());
}

}  // namespace
