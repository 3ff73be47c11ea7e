// A host that passes null pointers, indices out of range and calls in the wrong order: each call
// is refused cleanly (or, where the order does no harm, answered), and none reaches past what
// the host handed over.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/allocation_counter.h"

using namespace qvcore;

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Both the longest block announced in setup and the length of the audio blocks, so that a
// well-formed block stays within what was announced.
constexpr int32 kBlock = 32;

// Two codes count as a refusal, so the tests do not pin which one a call picks. Another failure,
// such as kOutOfMemory, does not pass.
bool IsRefusal(tresult result) { return result == kResultFalse || result == kInvalidArgument; }

// Each test gets a new component that is not yet initialized, so a test chooses its own order of
// calls. The core is described once for the whole suite, before the first component is made.
class HostileHostCalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
    void SetUp() override
    {
        component_ = MakeComponent();
        // Making the component may already have called the core; counts start from here.
        Core().clearJournal();
    }
    // Brings the component to the state in which a host may call process: initialize, then
    // setupProcessing, then setActive. It returns void because the ASSERT macros leave the
    // function with a plain return.
    void SetUpForProcessing()
    {
        ASSERT_EQ(component_->initialize(&host_), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component_->setActive(true), kResultOk);
        Core().clearJournal();
    }

    // Declared before component_ and therefore destroyed after it: the host passed to initialize
    // is still there when the fixture lets go of the component.
    HostApplication host_;
    IPtr<VST3Plugin> component_;
};

// Wrapping each call in a function of one signature lets a single table hold calls with different
// arguments; the name appears only when a check fails.
struct RefusedCall {
    const char* name;
    std::function<tresult(VST3Plugin&)> call;
};

TEST_F(HostileHostCalls, NullPointersAndIndicesOutOfRangeAreRefused)
{
    ASSERT_EQ(component_->initialize(&host_), kResultOk);
    // Static, so that the lambdas below can take its address without a capture.
    static SpeakerArrangement stereo = SpeakerArr::kStereo;
    const RefusedCall calls[] = {
        {"audio input bus 1 info", [](VST3Plugin& c) { BusInfo info{}; return c.getBusInfo(kAudio, kInput, 1, info); }},
        {"audio output bus -1 info", [](VST3Plugin& c) { BusInfo info{}; return c.getBusInfo(kAudio, kOutput, -1, info); }},
        {"event input bus 0 info", [](VST3Plugin& c) { BusInfo info{}; return c.getBusInfo(kEvent, kInput, 0, info); }},
        {"media type 7 bus info", [](VST3Plugin& c) { BusInfo info{}; return c.getBusInfo(7, kInput, 0, info); }},
        {"activate output bus 9", [](VST3Plugin& c) { return c.activateBus(kAudio, kOutput, 9, true); }},
        {"activate input bus INT_MIN", [](VST3Plugin& c) { return c.activateBus(kAudio, kInput, INT_MIN, true); }},
        {"arrangement of input 3", [](VST3Plugin& c) { SpeakerArrangement a = 0; return c.getBusArrangement(kInput, 3, a); }},
        {"arrangement of output -2", [](VST3Plugin& c) { SpeakerArrangement a = 0; return c.getBusArrangement(kOutput, -2, a); }},
        {"null arrangements with counts", [](VST3Plugin& c) { return c.setBusArrangements(nullptr, 1, nullptr, 1); }},
        {"negative arrangement counts", [](VST3Plugin& c) { return c.setBusArrangements(&stereo, -1, &stereo, -1); }},
        {"get state into null", [](VST3Plugin& c) { return c.getState(nullptr); }},
        {"set state from null", [](VST3Plugin& c) { return c.setState(nullptr); }},
        {"connect to null", [](VST3Plugin& c) { return c.connect(nullptr); }},
        {"64-bit samples", [](VST3Plugin& c) { return c.canProcessSampleSize(kSample64); }},
        {"sample size 7", [](VST3Plugin& c) { return c.canProcessSampleSize(7); }},
    };
    for (const RefusedCall& call : calls)
        EXPECT_TRUE(IsRefusal(call.call(*component_))) << call.name;
    // A message that is no message is ignored like one without the controller's address.
    EXPECT_EQ(component_->notify(nullptr), kResultOk);
    // Null streams are to be turned down before the core is asked for its state or given one, so
    // neither opcode may appear after the whole table.
    EXPECT_EQ(Core().callCount(CoreOpcode::StateTransfer) + Core().callCount(CoreOpcode::LoadRawState), 0);
}

TEST_F(HostileHostCalls, MalformedBlocksAreRefusedWithoutReachingTheCore)
{
    SetUpForProcessing();
    struct Block {
        const char* name;
        // Changes a block that is otherwise well formed, so each case differs from a valid one in
        // a single respect.
        std::function<void(ProcessData&)> damage;
    };
    const Block blocks[] = {
        {"no output array", [](ProcessData& d) { d.outputs = nullptr; }},
        {"no input array", [](ProcessData& d) { d.inputs = nullptr; }},
        {"no output channel pointers", [](ProcessData& d) { d.outputs[0].channelBuffers32 = nullptr; }},
        {"no input channel pointers", [](ProcessData& d) { d.inputs[0].channelBuffers32 = nullptr; }},
        {"one output channel", [](ProcessData& d) { d.outputs[0].numChannels = 1; }},
        {"negative input channels", [](ProcessData& d) { d.inputs[0].numChannels = -3; }},
    };
    for (const Block& block : blocks) {
        // Built anew for each case because the damage is done in place and would otherwise carry
        // over to the next one.
        AudioBlock audio(kBlock);
        audio.addInput(2);
        audio.addOutput(2);
        ProcessData& data = audio.data();
        block.damage(data);
        Core().clearJournal();
        EXPECT_TRUE(IsRefusal(component_->process(data))) << block.name;
        EXPECT_EQ(Core().callCount(CoreOpcode::Process), 0) << block.name;
    }
}

TEST_F(HostileHostCalls, AnAbsurdLongestBlockTakesNoMemoryForIt)
{
    ASSERT_EQ(component_->initialize(&host_), kResultOk);
    // With 4-byte samples, INT_MAX / 4 is 536870911 frames or 2147483644 bytes per channel, which
    // still fits an int32, while INT_MAX frames do not. The negative length is to be accepted as
    // well.
    for (int32 longest : {INT_MAX, INT_MAX / 4, -1}) {
        ProcessSetup setup{kRealtime, kSample32, longest, 44100.0};
        AllocationCounter counter;
        EXPECT_EQ(component_->setupProcessing(setup), kResultOk) << longest;
        // The bound is 64 MiB for any one allocation, far below the 2 GiB that a single channel of
        // INT_MAX / 4 frames would take.
        EXPECT_LT(counter.largestAllocation(), size_t{64} << 20) << longest;
    }
    // Blocks of an ordinary length are still processed after it.
    ASSERT_EQ(component_->setActive(true), kResultOk);
    AudioBlock audio(kBlock);
    audio.addInput(2);
    audio.addOutput(2);
    Core().clearJournal();
    // The last setup in the loop announced -1 as the longest block, yet these 32 frames have to
    // reach the core exactly once.
    EXPECT_EQ(component_->process(audio.data()), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::Process), 1);
}

TEST_F(HostileHostCalls, CallsInTheWrongOrderAreAnsweredWithoutHarm)
{
    // Process before any setup or activation: the block is handed on or refused, never a crash.
    AudioBlock early(kBlock);
    early.addInput(2);
    early.addOutput(2);
    const tresult processed = component_->process(early.data());
    EXPECT_TRUE(processed == kResultOk || IsRefusal(processed));

    // State before initialize: the core instance exists from construction.
    MemoryStream saved;
    EXPECT_EQ(component_->getState(&saved), kResultOk);
    // Writing left the position at the end; without going back, setState would find no bytes to
    // read.
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(component_->setState(&saved), kResultOk);

    // Deactivating what was never active, terminating what was never initialized, twice.
    EXPECT_EQ(component_->setActive(false), kResultOk);
    EXPECT_EQ(component_->terminate(), kResultOk);
    EXPECT_EQ(component_->terminate(), kResultOk);

    // After terminate the core instance is still the component's until it is destroyed.
    MemoryStream after;
    EXPECT_EQ(component_->getState(&after), kResultOk);
    EXPECT_EQ(component_->initialize(&host_), kResultOk);
    // A second initialize without a terminate between them is turned down, whereas the one above
    // succeeds because terminate came before it.
    EXPECT_EQ(component_->initialize(&host_), kResultFalse);
    EXPECT_EQ(component_->terminate(), kResultOk);
    Core().clearJournal();
    component_ = nullptr;
    // Counting starts just before the last reference is dropped, so the one close comes from
    // destruction and not from any of the earlier terminate calls.
    EXPECT_EQ(Core().callCount(CoreOpcode::CloseInstance), 1);
}

}  // namespace
