// A core that answers garbage or refuses everything: the component still goes through a whole
// host session, turns absurd sizes into neutral values and reports failures as failures.
#include <climits>
#include <cstddef>
#include <vector>

#include "component_support/component_harness.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"
#include "process_support/host_process_data.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/allocation_counter.h"
#include "support/stream_writer.h"

using namespace qvcore;

namespace {

using namespace Steinberg;

// The id and version go both into the core's description and into the header of Blob. They have to
// match for the state in RunSession to count as the core's own layout.
constexpr uint32_t kLayoutId = 0x51564C59;
constexpr uint32_t kLayoutVersion = 3;
constexpr int32 kBlock = 32;

// What the core does wrong: its answer to one opcode, or bytes it writes into that opcode's
// record, or both.
struct CoreMisbehaviour {
    // Shown with a failed expectation to tell which row of the table it came from.
    const char* name;
    CoreOpcode opcode;
    int32_t answer;
    // Offset in bytes from the start of the opcode's record, where the four bytes of the next
    // field go.
    uint32_t offset;
    int32_t written;
    // A separate flag is needed because 0 is a valid value to write and cannot stand for "leave
    // the record alone".
    bool writes;
};

// What a host sees through one whole session.
struct Session {
    tresult initialize, setup, activate, process, getState, setState, deactivate, terminate;
    uint32 latency, tail;
    int64 stateBytesWritten;
};

// Builds a saved state as setState receives it: layout id, version and payload size, 4 bytes each
// and little-endian, then the payload. A 16-byte payload makes 28 bytes.
std::vector<uint8_t> Blob(const std::vector<uint8_t>& payload)
{
    StreamWriter writer;
    writer.uint32LittleEndian(kLayoutId).uint32LittleEndian(kLayoutVersion);
    writer.uint32LittleEndian(static_cast<uint32_t>(payload.size())).bytes(payload);
    return writer.stream();
}

// Walks one component through the host's order: initialize, set up, activate, process, save and
// restore the state, deactivate, terminate. It checks nothing and does not stop at a failure, so
// the later calls are exercised even after an earlier one was refused, and the tests judge the
// collected results.
Session RunSession()
{
    Session session{};
    IPtr<VST3Plugin> component = MakeComponent();
    Vst::HostApplication host;
    session.initialize = component->initialize(&host);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlock, 48000.0};
    session.setup = component->setupProcessing(setup);
    session.activate = component->setActive(true);
    session.latency = component->getLatencySamples();
    session.tail = component->getTailSamples();

    AudioBlock block(kBlock);
    block.addInput(2);
    block.addOutput(2);
    block.shareInputWithOutput(0);
    session.process = component->process(block.data());

    MemoryStream saved;
    session.getState = component->getState(&saved);
    // The stream starts empty, so its position after saving is the number of bytes written.
    saved.tell(&session.stateBytesWritten);

    const std::vector<uint8_t> blob = Blob(Pattern(9, 16));
    // This stream works directly on the memory it is given, so blob has to outlive it. The cast is
    // there because the constructor takes a non-const pointer.
    MemoryStream restored(const_cast<uint8_t*>(blob.data()), static_cast<TSize>(blob.size()));
    session.setState = component->setState(&restored);
    session.deactivate = component->setActive(false);
    session.terminate = component->terminate();
    return session;
}

// Accepts only the codes named here, so a core answer such as INT_MIN that was passed straight
// through to the host would fail the check.
bool IsResultCode(tresult result) { return result == kResultOk || result == kResultFalse || result == kNotImplemented || result == kInvalidArgument; }

// The fake core is shared by all tests of the suite, so what one test makes it do would reach the
// next one without TearDown.
class HostileCore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setUint32(DescriptionField::StateLayoutId, kLayoutId);
        description.setUint32(DescriptionField::StateLayoutVersion, kLayoutVersion);
        DescribeCoreOnce(description);
    }
    // Drops the answers and record bytes set by a test, then installs the description with the
    // layout id and version again. It also runs between the rows of a table, so it has to stay
    // repeatable within one test.
    void TearDown() override
    {
        Core().reset();
        CoreDescription description = BaseDescription();
        description.setUint32(DescriptionField::StateLayoutId, kLayoutId);
        description.setUint32(DescriptionField::StateLayoutVersion, kLayoutVersion);
        Core().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    }
    // The answer is set in every case, even when it is 0; the record is touched only when the row
    // asks for it.
    static void Apply(const CoreMisbehaviour& misbehaviour)
    {
        Core().setAnswer(misbehaviour.opcode, misbehaviour.answer);
        if (misbehaviour.writes)
            Core().setRecordBytes(misbehaviour.opcode, misbehaviour.offset, &misbehaviour.written,
                                  sizeof misbehaviour.written);
    }
};

constexpr uint32_t kPayloadSize = offsetof(StateTransferRecord, payloadSize);
constexpr uint32_t kFailed = offsetof(StateTransferRecord, failed);

TEST_F(HostileCore, GarbageAnswersBecomeNeutralValuesAndFailuresStayFailures)
{
    struct Case {
        CoreMisbehaviour misbehaviour;
        uint32 latency, tail;
        tresult getState;
    };
    // A refused opcode's record does not count: the latency row writes 4096 but answers 1, and 0
    // is expected. With an answer of 0 the value itself is judged: -5 becomes 0, and a state size
    // of INT_MAX (2147483647) is over the limit of 1073741824 bytes, so saving fails.
    const Case cases[] = {
        {{"negative latency", CoreOpcode::GetLatency, 0, 0, -5, true}, 0, 0, kResultOk},
        {{"latency refused", CoreOpcode::GetLatency, 1, 0, 4096, true}, 0, 0, kResultOk},
        {{"lowest tail", CoreOpcode::GetTailLength, 0, 0, INT_MIN, true}, 0, 0, kResultOk},
        {{"negative state size", CoreOpcode::StateTransfer, 0, kPayloadSize, -1, true}, 0, 0, kResultFalse},
        {{"state size past 1 GiB", CoreOpcode::StateTransfer, 0, kPayloadSize, INT_MAX, true}, 0, 0, kResultFalse},
        {{"state transfer failed", CoreOpcode::StateTransfer, 0, kFailed, 1, true}, 0, 0, kResultFalse},
        {{"process refused", CoreOpcode::Process, 1, 0, 0, false}, 0, 0, kResultOk},
        {{"process answers garbage", CoreOpcode::Process, INT_MIN, 0, 0, false}, 0, 0, kResultOk},
    };
    for (const Case& c : cases) {
        // The misbehaviour has to be in place before the session, which creates the component
        // itself.
        Apply(c.misbehaviour);
        const Session session = RunSession();
        const char* name = c.misbehaviour.name;
        EXPECT_EQ(session.initialize, kResultOk) << name;
        EXPECT_EQ(session.setup, kResultOk) << name;
        // For processing, any known result code will do; the point is that garbage from the core
        // does not reach the host.
        EXPECT_TRUE(IsResultCode(session.process)) << name;
        EXPECT_EQ(session.latency, c.latency) << name;
        EXPECT_EQ(session.tail, c.tail) << name;
        EXPECT_EQ(session.getState, c.getState) << name;
        // A failed save leaves the host's stream as it was.
        if (c.getState != kResultOk)
            EXPECT_EQ(session.stateBytesWritten, 0) << name;
        EXPECT_EQ(session.terminate, kResultOk) << name;
        // The framework calls TearDown only after the whole test, so without this call the
        // misbehaviour of one row would still be active in the next.
        TearDown();
    }
}

// Both negative counts and counts too large to be real are treated as no parameters. The count is
// already read while the component is created, so no initialize call is needed here.
TEST_F(HostileCore, AbsurdParameterCountsGiveNoCoreParametersAndNoDescriptionRequest)
{
    const int32_t counts[] = {-1, INT_MIN, 1 << 24, INT_MAX};
    for (int32_t count : counts) {
        Core().setRecordBytes(CoreOpcode::GetParameterCount, 0, &count, sizeof count);
        // Without this, description requests recorded in an earlier round would be counted in this
        // one.
        Core().clearJournal();
        // Created before the component, so that the allocations made during its construction are
        // included.
        AllocationCounter counter;
        IPtr<VST3Plugin> component = MakeComponent();
        // Memory is not even tried for the claimed records.
        EXPECT_LT(counter.largestAllocation(), size_t{64} << 20) << count;
        EXPECT_EQ(component->parameters().coreParameterCount(), 0u) << count;
        EXPECT_EQ(Core().callCount(CoreOpcode::GetParameterDescriptions), 0) << count;
    }
}

// The core refuses in two ways at once: each listed opcode answers 1, and the two state records
// also carry their failed mark. The component must still load and terminate with success, report 0
// for latency and tail, and fail only where the host has to know, in saving and restoring the
// state.
TEST_F(HostileCore, ACoreThatRefusesEverythingLeavesEveryCallAnsweredCleanly)
{
    const CoreOpcode opcodes[] = {
        CoreOpcode::OpenInstance,  CoreOpcode::Initialize,     CoreOpcode::GetParameterCount,
        CoreOpcode::GetParameterDescriptions, CoreOpcode::SetSampleRateAndFormat, CoreOpcode::GetLatency,
        CoreOpcode::GetTailLength, CoreOpcode::SetActive,      CoreOpcode::Process,
        CoreOpcode::HostMidiEvents, CoreOpcode::StateTransfer, CoreOpcode::LoadRawState,
    };
    for (CoreOpcode opcode : opcodes) {
        Core().setAnswer(opcode, 1);
        // One byte is enough to make the failed field nonzero. Both record writes repeat in each
        // round with the same bytes, so the order of the opcodes does not matter.
        Core().setRecordBytes(CoreOpcode::StateTransfer, kFailed, "\1", 1);
        Core().setRecordBytes(CoreOpcode::LoadRawState, offsetof(RawStateRecord, failed), "\1", 1);
    }
    const Session session = RunSession();
    EXPECT_EQ(session.initialize, kResultOk);
    EXPECT_TRUE(IsResultCode(session.process));
    EXPECT_EQ(session.latency, 0u);
    EXPECT_EQ(session.tail, 0u);
    EXPECT_EQ(session.getState, kResultFalse);
    EXPECT_EQ(session.stateBytesWritten, 0);
    // The restored blob has the matching layout id, version and size, so this failure comes from
    // the core's refusal and not from the header.
    EXPECT_EQ(session.setState, kResultFalse);
    EXPECT_EQ(session.terminate, kResultOk);
}

}  // namespace
