/*
 * Runs audio blocks through a TestHook and checks the record and MIDI events that reach the core.
 * Calling process() first sends any queued events in one request and then a Process request with
 * pointers to the caller's channel arrays, which the tests compare by address. Auxiliary buses
 * must be configured on the hook before the block, and the arrays passed with the block decide how
 * many are really handed on. Tests that count requests clear the journal after creating the hook,
 * so that its opening is left out. The last test checks that repeated blocks make no allocations.
 */
#include <array>
#include <vector>

#include "hook_instance_fixture.h"
#include "support/allocation_counter.h"
#include "test_hook.h"

using namespace qvcore;

namespace {

using ProcessTest = HookInstanceTest;

std::vector<CoreOpcode> Opcodes(const std::vector<TestCoreCall>& calls)
{
    std::vector<CoreOpcode> opcodes;
    for (const TestCoreCall& call : calls)
        opcodes.push_back(static_cast<CoreOpcode>(call.opcode));
    return opcodes;
}

// Call it after process(). It also checks that Process was the last request, so anything sent to
// the core after the block fails here.
ProcessRecord LastProcessRecord()
{
    const std::vector<TestCoreCall> requests = RequestsToCore();
    EXPECT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().opcode, static_cast<int32_t>(CoreOpcode::Process));
    return requests.back().recordAs<ProcessRecord>();
}

TEST_F(ProcessTest, BlockWithoutMidiSendsOnlyTheProcessRequest)
{
    TestHook hook;
    std::array<float*, 2> main{};
    Core().clearJournal();
    // An arbitrary answer, to show that process() returns the core's result unchanged.
    Core().setAnswer(CoreOpcode::Process, 17);
    EXPECT_EQ(hook.process(64, main.data(), nullptr, nullptr, 0), 17);
    EXPECT_EQ(Opcodes(RequestsToCore()), std::vector<CoreOpcode>{CoreOpcode::Process});
    const ProcessRecord record = LastProcessRecord();
    EXPECT_EQ(record.frameCount, 64);
    EXPECT_EQ(record.channels, main.data());
    EXPECT_EQ(record.transport, &hook.transport());
    EXPECT_EQ(record.auxInputCount, 0);
    EXPECT_EQ(record.extraOutputCount, 0);
}

TEST_F(ProcessTest, QueuedEventsReachTheCoreInOrderInOneRequestBeforeTheBlock)
{
    TestHook hook;
    // Each word holds its MIDI bytes from the top down: 0x903C7F00 is status 0x90, note 0x3C and
    // velocity 0x7F, with the lowest byte zero. The second number is the sample offset within the
    // block.
    const std::vector<HostMIDIEventInfo> events = {{0x903C7F00, 0}, {0x803C0000, 12}, {0xB0074000, 31}};
    for (const HostMIDIEventInfo& event : events)
        hook.enqueueHostMidiEvent(event);
    std::array<float*, 2> main{};
    Core().clearJournal();
    hook.process(64, main.data(), nullptr, nullptr, 0);

    EXPECT_EQ(Opcodes(RequestsToCore()), (std::vector<CoreOpcode>{CoreOpcode::HostMidiEvents, CoreOpcode::Process}));
    EXPECT_EQ(RequestsToCore().front().arg, 0u);
    std::array<uint32_t, 8> words{};
    std::array<uint32_t, 8> offsets{};
    // Room for eight, but three must come back: no event is lost or repeated.
    ASSERT_EQ(Core().receivedMidi(words.data(), offsets.data(), 8), 3);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(words[i], events[i].word) << i;
        EXPECT_EQ(offsets[i], events[i].sampleOffset) << i;
    }

    // The queue is empty after the block.
    Core().clearJournal();
    hook.process(64, main.data(), nullptr, nullptr, 0);
    EXPECT_EQ(Opcodes(RequestsToCore()), std::vector<CoreOpcode>{CoreOpcode::Process});
}

// Whatever the channel format, the extra outputs are the caller's pairs, never entries past the
// main channels (which for a mono or surround format would lie elsewhere or beyond the array).
TEST_F(ProcessTest, ExtraOutputsAreTheCallersPairs)
{
    for (const int32_t format : {0, 1, 8}) {
        SCOPED_TRACE(format);
        TestHook hook;
        hook.setAuxiliaryBuses(0, 2);
        hook.setSampleRateAndFormat(0, 44100.0f, format);
        std::array<float*, 6> main{};
        // Two extra outputs take four entries, a pair each, so the second output begins at entry
        // 2.
        std::array<float*, 4> extra{};
        hook.process(32, main.data(), extra.data(), nullptr, 0);
        const ProcessRecord record = LastProcessRecord();
        EXPECT_EQ(record.channels, main.data());
        EXPECT_EQ(record.extraOutputCount, 2);
        EXPECT_EQ(record.extraOutputs[0], extra.data());
        EXPECT_EQ(record.extraOutputs[1], extra.data() + 2);
        EXPECT_EQ(record.extraOutputs[2], nullptr);
    }
}

// Two outputs are configured, but the host passes no array for them. The count must then be 0, not
// 2 with null entries.
TEST_F(ProcessTest, WithoutExtraPairsTheCoreIsGivenNoExtraOutputs)
{
    TestHook hook;
    hook.setAuxiliaryBuses(0, 2);
    std::array<float*, 2> main{};
    hook.process(32, main.data(), nullptr, nullptr, 0);
    const ProcessRecord record = LastProcessRecord();
    EXPECT_EQ(record.extraOutputCount, 0);
    EXPECT_EQ(record.extraOutputs[0], nullptr);
}

// Input i starts at entry 2 * i, and its width is limited by the channels left and the buffers
// present. With 5 channels the inputs start at 0, 2 and 4, and the last has 5 - 4 = 1 channel. The
// mono flag lowers the width told to the core to 1 but not the step, so the starts remain 0, 2 and
// 4. An input without a first buffer becomes null with width 0, yet the count stays 3 so that
// later inputs keep their positions.
TEST_F(ProcessTest, AuxiliaryInputsWalkTheHostArrayByTheirWidth)
{
    float a = 0, b = 0, c = 0, d = 0;
    struct Case {
        const char* what;
        bool withArray;
        std::array<float*, 6> aux;
        uint32_t auxChannelCount;
        bool mono;
        int32_t expectedCount;
        std::array<int, 3> expectedIndex;  // index into aux, -1 for null
        std::array<int32_t, 3> expectedChannels;
    };
    const Case cases[] = {
        {"no array from the host", false, {&a, &b, &c, &d, &a, &b}, 6, false, 0, {-1, -1, -1}, {0, 0, 0}},
        {"stereo inputs", true, {&a, &b, &c, &d, &a, &b}, 6, false, 3, {0, 2, 4}, {2, 2, 2}},
        {"mono flag", true, {&a, &b, &c, &d, &a, &b}, 6, true, 3, {0, 2, 4}, {1, 1, 1}},
        {"missing first buffer", true, {&a, &b, nullptr, &d, &a, &b}, 6, false, 3, {0, -1, 4}, {2, 0, 2}},
        // The host gave one stereo bus: the walk never reads past it.
        {"fewer channels than inputs", true, {&a, &b, &c, &d, &a, &b}, 2, false, 3, {0, -1, -1}, {2, 0, 0}},
        // The width told never exceeds the channels the host passed for the bus.
        {"a one-channel side-chain", true, {&a, &b, &c, &d, &a, &b}, 1, false, 3, {0, -1, -1}, {1, 0, 0}},
        {"a one-channel side-chain, mono flag", true, {&a, &b, &c, &d, &a, &b}, 1, true, 3, {0, -1, -1}, {1, 0, 0}},
        {"second buffer missing", true, {&a, nullptr, &c, &d, &a, &b}, 6, false, 3, {0, 2, 4}, {1, 2, 2}},
        {"the last input one channel", true, {&a, &b, &c, &d, &a, &b}, 5, false, 3, {0, 2, 4}, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        TestHook hook;
        hook.setAuxiliaryBuses(3, 0);
        hook.setMonoAuxiliary(c.mono);
        std::array<float*, 2> main{};
        // A writable copy, since the case is const. The expected pointers below are taken from
        // this copy, because the record points into the array given to process().
        std::array<float*, 6> aux = c.aux;
        hook.process(16, main.data(), nullptr, c.withArray ? aux.data() : nullptr, c.auxChannelCount);
        const ProcessRecord record = LastProcessRecord();
        EXPECT_EQ(record.auxInputCount, c.expectedCount) << c.what;
        for (size_t i = 0; i < 3; ++i) {
            float** expected = c.expectedIndex[i] < 0 ? nullptr : aux.data() + c.expectedIndex[i];
            EXPECT_EQ(record.auxInputs[i], expected) << c.what << " input " << i;
            EXPECT_EQ(record.auxInputChannels[i], c.expectedChannels[i]) << c.what << " input " << i;
        }
    }
}

// A block carries nothing of the one before: buses present in one block and absent in the next
// are null with count 0 there.
TEST_F(ProcessTest, BusesOfTheBlockBeforeDoNotLingerInTheNext)
{
    TestHook hook;
    hook.setAuxiliaryBuses(2, 2);
    float sample = 0.0f;
    std::array<float*, 2> main{&sample, &sample};
    std::array<float*, 4> extra{&sample, &sample, &sample, &sample};
    std::array<float*, 4> aux{&sample, &sample, &sample, &sample};
    hook.process(8, main.data(), extra.data(), aux.data(), 4);
    ASSERT_EQ(LastProcessRecord().auxInputCount, 2);

    // Entry 2 is the first buffer of the second input, so that input drops out although its other
    // buffer is still there.
    aux[2] = nullptr;
    hook.process(8, main.data(), extra.data(), aux.data(), 4);
    ProcessRecord record = LastProcessRecord();
    EXPECT_EQ(record.auxInputs[1], nullptr);
    EXPECT_EQ(record.auxInputChannels[1], 0);

    hook.process(8, main.data(), nullptr, nullptr, 0);
    record = LastProcessRecord();
    EXPECT_EQ(record.auxInputCount, 0);
    EXPECT_EQ(record.extraOutputCount, 0);
    // Goes through every slot of the record, beyond the two configured buses, to catch stale
    // pointers past the counts.
    for (size_t i = 0; i < kMaxProcessBuses; ++i) {
        EXPECT_EQ(record.auxInputs[i], nullptr) << i;
        EXPECT_EQ(record.auxInputChannels[i], 0) << i;
        EXPECT_EQ(record.extraOutputs[i], nullptr) << i;
    }
}

// Twenty buses are configured each way and the record takes 16. The last one carried has index 15
// and starts at entry 2 * 15 = 30; the remaining four are dropped without disturbing those before
// them.
TEST_F(ProcessTest, MoreBusesThanTheRecordCarriesPassTheFirstSixteen)
{
    TestHook hook;
    hook.setAuxiliaryBuses(20, 20);
    std::vector<float> sample(1);
    std::vector<float*> channels(2, sample.data());
    std::vector<float*> extra(2 * 20, sample.data());
    std::vector<float*> aux(2 * 20, sample.data());
    hook.process(1, channels.data(), extra.data(), aux.data(), static_cast<uint32_t>(aux.size()));
    const ProcessRecord record = LastProcessRecord();
    EXPECT_EQ(record.extraOutputCount, 16);
    EXPECT_EQ(record.auxInputCount, 16);
    EXPECT_EQ(record.extraOutputs[15], extra.data() + 30);
    EXPECT_EQ(record.auxInputs[15], aux.data() + 30);
}

TEST_F(ProcessTest, SteadyStateBlocksAllocateNothing)
{
    TestHook hook;
    hook.setAuxiliaryBuses(1, 1);
    std::array<float*, 2> channels{};
    std::array<float*, 2> extra{};
    std::array<float*, 2> aux{};
    const auto block = [&] {
        // The index serves as note and as offset: 0 to 63 fits the note byte and stays inside the
        // 64-frame block.
        for (uint32_t i = 0; i < 64; ++i)
            hook.enqueueHostMidiEvent({0x90000000u | (i << 16), i});
        hook.process(64, channels.data(), extra.data(), aux.data(), 2);
    };
    // The first blocks may allocate while buffers grow to the size this load needs. The counter is
    // created only afterwards, so it sees 200 blocks of the same load.
    for (int warmUp = 0; warmUp < 4; ++warmUp)
        block();
    AllocationCounter counter;
    for (int i = 0; i < 200; ++i)
        block();
    EXPECT_EQ(counter.allocations(), 0u);
}

}  // namespace
