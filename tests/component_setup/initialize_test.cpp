#include <optional>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/bus_listing.h"
#include "setup_support/hook_calls.h"
#include "setup_support/named_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::BusSeen;
using SetupTest::Buses;
using SetupTest::NamedHost;

namespace {

class ComponentInitialize : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
    void SetUp() override { Core().clearJournal(); }
};

// The stereo mask 0x3 has one bit for each of the two channels. Several tests compare with these
// lists to show that the buses are complete and not doubled.
const std::vector<BusSeen> kStereoEffectInputs{{"Stereo In", 0x3, kMain, true}};
const std::vector<BusSeen> kStereoEffectOutputs{{"Stereo Out", 0x3, kMain, true}};

TEST_F(ComponentInitialize, BuildsTheOfferedPairAndNoEventBus)
{
    IPtr<VST3Plugin> component = MakeComponent();
    NamedHost host(u"Some Host");
    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(Buses(*component, kAudio, kInput), kStereoEffectInputs);
    EXPECT_EQ(Buses(*component, kAudio, kOutput), kStereoEffectOutputs);
    EXPECT_TRUE(Buses(*component, kEvent, kInput).empty());
    component->terminate();
}

// The two hosts have names of different kinds, so a refused call that still took over the second
// name would show as Nuendo.
TEST_F(ComponentInitialize, ASecondInitializeIsRefusedAndChangesNothing)
{
    IPtr<VST3Plugin> component = MakeComponent();
    NamedHost first(u"REAPER");
    NamedHost second(u"Nuendo");
    ASSERT_EQ(component->initialize(&first), kResultOk);
    EXPECT_EQ(component->initialize(&second), kResultFalse);
    EXPECT_EQ(component->hostKind(), HostKind::Reaper);
    EXPECT_EQ(Buses(*component, kAudio, kInput), kStereoEffectInputs);
    EXPECT_EQ(Buses(*component, kAudio, kOutput), kStereoEffectOutputs);
    component->terminate();
}

// With a null context the refusal cannot depend on a host having been stored; the component must
// know in some other way that it is already initialized.
TEST_F(ComponentInitialize, RepeatedInitializeWithoutContextAddsNoSecondSetOfBuses)
{
    IPtr<VST3Plugin> component = MakeComponent();
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultFalse);
    EXPECT_EQ(Buses(*component, kAudio, kInput), kStereoEffectInputs);
    component->terminate();
}

// Terminating removes the buses and the next initialize builds them again, but the core's
// Initialize request is sent once in the component's life. The journal is read after both cycles,
// so a second request would be counted.
TEST_F(ComponentInitialize, TwoCyclesRebuildTheBusesButTellTheCoreOnce)
{
    IPtr<VST3Plugin> component = MakeComponent();
    NamedHost host(u"Some Host");
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(component->initialize(&host), kResultOk);
        EXPECT_EQ(Buses(*component, kAudio, kOutput), kStereoEffectOutputs);
        ASSERT_EQ(component->terminate(), kResultOk);
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
        EXPECT_EQ(component->getBusCount(kAudio, kOutput), 0);
    }
    const std::vector<TestCoreCall> initializes = RequestsToCore(CoreOpcode::Initialize);
    ASSERT_EQ(initializes.size(), 1u);
    EXPECT_EQ(initializes[0].arg, 1u);
    EXPECT_EQ(initializes[0].recordSize, 0u);
}

struct HostNameCase {
    std::optional<std::u16string> reported;  // none: getName fails
    HostKind kind;
};

// Each case runs with a new component, so no host kind is carried over from the one before.
class HostRecognition : public ComponentInitialize, public ::testing::WithParamInterface<HostNameCase> {};

TEST_P(HostRecognition, NameGivesTheHostKind)
{
    IPtr<VST3Plugin> component = MakeComponent();
    NamedHost host(GetParam().reported);
    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(component->hostKind(), GetParam().kind);
    component->terminate();
}

// The name is searched for known words, in either case: both REAPER and Cockos Reaper v6 are
// found. A name may contain more than one such word. In the fourth case Nuendo wins although
// reaper is in it too, so the order of the checks matters. A host that fails to give its name is
// treated like an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Names, HostRecognition,
    ::testing::Values(HostNameCase{u"REAPER", HostKind::Reaper}, HostNameCase{u"Cockos Reaper v6", HostKind::Reaper},
                      HostNameCase{u"Studio One", HostKind::Other},
                      HostNameCase{u"Nuendo with a reaper inside", HostKind::Nuendo},
                      HostNameCase{u"FL Studio Fruity Wrapper", HostKind::FruityWrapper},
                      HostNameCase{u"WaveLab 7", HostKind::WaveLab7}, HostNameCase{u"Adobe Audition", HostKind::Audition},
                      HostNameCase{std::nullopt, HostKind::Other}));

TEST_F(ComponentInitialize, AContextWithoutHostApplicationLeavesTheHostUnknown)
{
    IPtr<VST3Plugin> component = MakeComponent();
    IPtr<FObject> context = owned(new FObject);
    HostInfoRecord asked{};
    const std::vector<TestCoreCall> calls = SetupTest::CallHookDuringInitialize(
        HookOpcode::GetHostInfo, asked, [&] { ASSERT_EQ(component->initialize(context), kResultOk); });
    EXPECT_EQ(component->hostKind(), HostKind::Other);
    ASSERT_EQ(calls.size(), 1u);
    const HostInfoRecord answer = calls[0].recordAs<HostInfoRecord>();
    // With no name from the host, the hook names the executable.
    EXPECT_EQ(std::string(answer.name, answer.nameLength), "component_tests.exe");
    EXPECT_EQ(answer.offersExtension, 0);
    component->terminate();
}

// The name has 12 UTF-16 units but 13 bytes in UTF-8, because the one letter outside ASCII becomes
// C3 9C. The length in the record therefore counts bytes, not characters.
TEST_F(ComponentInitialize, TheHostNameReachesTheCoreInUtf8)
{
    IPtr<VST3Plugin> component = MakeComponent();
    NamedHost host(u"Cubase \u00DC Pro");
    HostInfoRecord asked{};
    const std::vector<TestCoreCall> calls = SetupTest::CallHookDuringInitialize(
        HookOpcode::GetHostInfo, asked, [&] { ASSERT_EQ(component->initialize(&host), kResultOk); });
    ASSERT_EQ(calls.size(), 1u);
    const HostInfoRecord answer = calls[0].recordAs<HostInfoRecord>();
    EXPECT_EQ(std::string(answer.name, answer.nameLength), "Cubase \xC3\x9C Pro");
    component->terminate();
}

// Both answers are tried with a host of the same name, so the flag can only follow from what the
// host offers.
TEST_F(ComponentInitialize, TheExtensionFlagFollowsTheHostAndItsReferenceIsGivenBack)
{
    for (const bool offers : {false, true}) {
        SCOPED_TRACE(offers);
        IPtr<VST3Plugin> component = MakeComponent();
        NamedHost host(u"Some Host", offers);
        HostInfoRecord asked{};
        const std::vector<TestCoreCall> calls = SetupTest::CallHookDuringInitialize(
            HookOpcode::GetHostInfo, asked, [&] { ASSERT_EQ(component->initialize(&host), kResultOk); });
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].recordAs<HostInfoRecord>().offersExtension, offers ? 1 : 0);
        // This is read before terminate, so the reference must already have been returned by the
        // end of initialize and not merely at shutdown.
        EXPECT_EQ(host.extensionReferencesHeld(), 0);
        component->terminate();
    }
}

}  // namespace
