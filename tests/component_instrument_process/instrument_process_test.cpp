// An instrument with two auxiliary stereo outputs and no core parameters, so its parameters are
// the 130 MIDI controller proxies: output slots, MIDI from host events and proxies, allocation.
#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "instrument_fixture.h"
#include "support/allocation_counter.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

using namespace InstrumentTest;

namespace {

// count note-ons across the 16 channels and 128 pitches, at offsets inside a 16-frame block.
HostEventList ManyNotes(int count, float velocity)
{
    HostEventList events;
    for (int i = 0; i < count; ++i)
        events.add(NoteOn(static_cast<int16_t>(i % 16), static_cast<int16_t>(i % 128), velocity, i % 16));
    return events;
}

TEST_F(InstrumentProcess, OutputBusesFillTheirSlotsAndEverySlotGivenIsCleared)
{
    // One bus covers the main pair alone and leaves four slots empty; three buses cover all six.
    for (const int32 outputs : {1, 3}) {
        SCOPED_TRACE(outputs);
        Core().clearJournal();
        AudioBlock block(16);
        for (int32 bus = 0; bus < outputs; ++bus)
            block.addOutput(2);

        ASSERT_EQ(component_->process(block.data()), kResultOk);

        const ProcessRecord record = LastProcessRecord();
        ASSERT_NE(record.channels, nullptr);
        for (int32 slot = 0; slot < 6; ++slot) {
            // Slots are laid out in stereo pairs: slot 5 belongs to bus 5 / 2 = 2 and is its
            // channel 5 % 2 = 1.
            const int32 bus = slot / 2;
            if (bus < outputs) {
                EXPECT_EQ(record.channels[slot], block.output(bus, slot % 2)) << "slot " << slot;
                EXPECT_EQ(block.outputCopy(bus, slot % 2), std::vector<float>(16, 0.0f)) << "slot " << slot;
            } else {
                EXPECT_EQ(record.channels[slot], nullptr) << "slot " << slot;
            }
        }
        // The count follows the description, not the block: it is 2 even when the host gave one
        // bus, and the missing ones show as null slots.
        EXPECT_EQ(record.extraOutputCount, 2);
        // Auxiliary outputs are no separate array; the first begins two pointers into the channel
        // slots, right behind the main pair.
        EXPECT_EQ(record.extraOutputs[0], record.channels + 2);
    }
}

// A bus of one channel is paired with a channel of the component's own (see the layout matrix).
TEST_F(InstrumentProcess, AnOutputBusWithMoreThanTwoChannelsFailsTheBlock)
{
    // Puts the third channel first on the main output, then on an auxiliary one, while the other
    // bus stays stereo, so a check of the main bus alone would not pass.
    for (const int32 faulty : {0, 1}) {
        SCOPED_TRACE(faulty);
        AudioBlock block(16);
        block.addOutput(faulty == 0 ? 3 : 2);
        block.addOutput(faulty == 1 ? 3 : 2);
        EXPECT_EQ(component_->process(block.data()), kResultFalse);
        EXPECT_EQ(Core().callCount(CoreOpcode::Process), 0);
    }
}

TEST_F(InstrumentProcess, HostEventsThenControllerProxiesReachTheCoreAsMidiWords)
{
    const std::vector<uint8> controlChange{0x0B, 0xB0, 0x40, 0x7F};
    const std::vector<uint8> tooShort{0x90, 0x40, 0x7F};
    HostEventList events;
    events.add(NoteOn(2, 60, 1.0f, 12));
    Event noteOff{};
    noteOff.type = Event::kNoteOffEvent;
    noteOff.sampleOffset = 20;
    noteOff.noteOff.channel = 0;
    noteOff.noteOff.pitch = 64;
    noteOff.noteOff.velocity = 0.5f;
    events.add(noteOff);
    events.add(NoteOn(0, 1, 1.0f, 3));
    events.makeUnreadable(2);
    events.add(MidiDataEvent(controlChange, 7));
    events.add(MidiDataEvent(tooShort, 8));
    Event other{};
    other.type = Event::kPolyPressureEvent;
    events.add(other);

    HostParameterChanges changes;
    changes.add(7, {{0, 0.0}, {5, 1.0}});
    changes.add(129, {{0, 0.5}});
    changes.add(128, {{0, 1.0}});
    changes.add(130, {{0, 1.0}});  // beyond the proxies

    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    ASSERT_EQ(component_->process(data), kResultOk);

    // The note-off at 20 lies past the block of 16: it arrives at the block's last sample.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {0x923C7F00u, 12}, {0x80403F00u, 15}, {0xB0407F00u, 7},
        {0xB0077F00u, 0},  {0xE07F3F00u, 0},  {0xD07F7F00u, 0}};
    EXPECT_EQ(MidiReceivedByCore(), expected);
    EXPECT_EQ(Core().callCount(CoreOpcode::SetParameterValue), 0);
}

TEST_F(InstrumentProcess, ProxiesChangedInABlockThatEndsEarlyWaitForTheNextBlock)
{
    HostParameterChanges changes;
    changes.add(1, {{0, 1.0}});
    // Zero samples make process return before it sends MIDI, but after it has read the parameter
    // changes.
    AudioBlock empty(0);
    empty.addOutput(2);
    ProcessData& emptyData = empty.data();
    emptyData.inputParameterChanges = &changes;
    ASSERT_EQ(component_->process(emptyData), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 0);

    // This block carries no changes of its own, so a word reaching the core can only be the one
    // kept from the empty block.
    AudioBlock block(16);
    block.addOutput(2);
    ASSERT_EQ(component_->process(block.data()), kResultOk);
    EXPECT_EQ(MidiReceivedByCore(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xB0017F00u, 0}}));
}

TEST_F(InstrumentProcess, MidiQueuedFromAnotherThreadComesFirstInTheBlocksOneRequest)
{
    std::thread other([this] {
        component_->enqueueHostMidiEvent({0xB0017F00u, 4});
        component_->enqueueHostMidiEvent({0xB0027F00u, 9});
    });
    // Joining before process fixes the order of the two queued words, so what is tested is the
    // handover between threads, not simultaneous access.
    other.join();
    HostEventList events;
    events.add(NoteOn(1, 60, 1.0f, 2));
    events.add(NoteOn(0, 61, 1.0f, 0));
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    ASSERT_EQ(component_->process(data), kResultOk);

    // Queued words lead, in the order they were queued, and host events follow. The offsets 4, 9,
    // 2, 0 show that the request is not sorted by time.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {0xB0017F00u, 4}, {0xB0027F00u, 9}, {0x913C7F00u, 2}, {0x903D7F00u, 0}};
    EXPECT_EQ(MidiReceivedByCore(), expected);
    EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 1);

    // Sent once: the next block carries no MIDI.
    Core().clearJournal();
    AudioBlock next(16);
    next.addOutput(2);
    ASSERT_EQ(component_->process(next.data()), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 0);
}

TEST_F(InstrumentProcess, ManyNotesInOneBlockArriveAllAndInOrder)
{
    HostEventList events = ManyNotes(2500, 1.0f);
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    ASSERT_EQ(component_->process(data), kResultOk);

    const std::vector<std::pair<uint32_t, uint32_t>> midi = MidiReceivedByCore();
    ASSERT_EQ(midi.size(), 2500u);
    for (uint32_t i = 0; i < 2500; ++i) {
        const uint32_t word = (0x90u | (i % 16)) << 24 | (i % 128) << 16 | 0x7Fu << 8;
        ASSERT_EQ(midi[i], std::make_pair(word, i % 16)) << "event " << i;
    }
    EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 1);
}

TEST_F(InstrumentProcess, WarmedUpBlocksWithNotesAndProxiesAllocateNothing)
{
    HostEventList events;
    for (int i = 0; i < 40; ++i)
        events.add(NoteOn(0, static_cast<int16_t>(40 + i), 0.5f, i % 16));
    HostParameterChanges changes;
    for (ParamID proxy : {1u, 7u, 64u, 128u, 129u})
        changes.add(proxy, {{0, 0.25}, {8, 0.75}});
    AudioBlock block(16);
    block.addOutput(2);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    // Lets buffers that grow with the number of events reach their final size before counting
    // starts.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(component_->process(data), kResultOk);

    // Counting begins here, so allocations made while building the block, the events and the
    // changes, or in the first four blocks, are left out.
    AllocationCounter counter;
    for (int i = 0; i < 200; ++i)
        component_->process(data);
    EXPECT_EQ(counter.allocations(), 0u);
    // Words of the last block: 40 notes plus one for each of the 5 proxies, although every proxy
    // queue holds two points.
    EXPECT_EQ(MidiReceivedByCore().size(), 45u);
}

// The block's MIDI is sized before any block: a host's first block with 5000 events grows
// nothing on the audio thread, and every event reaches the core.
TEST_F(InstrumentProcess, AFirstBlockOf5000EventsAllocatesNothing)
{
    HostEventList events = ManyNotes(5000, 0.5f);
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;

    AllocationCounter counter;
    ASSERT_EQ(component_->process(data), kResultOk);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(MidiReceivedByCore().size(), 5000u);
}

// The host's mono bus holds exactly what the core wrote in the bus's first channel, whether the
// core writes only that channel (as the contract says at code 0) or a pair; each mono bus has a
// spare of its own for the second.
TEST_F(InstrumentProcess, MonoOutputBusesHoldTheCoresFirstChannelAndHaveSparesOfTheirOwn)
{
    constexpr int32 kSamples = 16;
    for (const int32_t written : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "the core writes " << written << " main channels");
        Core().setProcessedChannels(written);
        AudioBlock block(kSamples);
        block.addOutput(1);
        block.addOutput(1);
        block.addOutput(2);
        ASSERT_EQ(component_->process(block.data()), kResultOk);
        Core().setProcessedChannels(0);
        // The slots are the component's own array, still as the core had them.
        const ProcessRecord record = LastProcessRecord();

        // Slot s holds kTestCoreSlotMark x (s + 1): bus 0 is slot 0, bus 1 slot 2, bus 2 slots 4, 5.
        EXPECT_EQ(SamplesOtherThan(block.outputCopy(0, 0), kTestCoreSlotMark), 0) << "main bus";
        EXPECT_EQ(SamplesOtherThan(block.outputCopy(1, 0), 3 * kTestCoreSlotMark), 0) << "first auxiliary bus";
        EXPECT_EQ(SamplesOtherThan(block.outputCopy(2, 0), 5 * kTestCoreSlotMark), 0) << "second auxiliary bus";
        EXPECT_EQ(SamplesOtherThan(block.outputCopy(2, 1), 6 * kTestCoreSlotMark), 0) << "second auxiliary bus";

        float* const mainSpare = record.channels[1];
        float* const auxSpare = record.extraOutputs[0][1];
        ASSERT_NE(mainSpare, nullptr);
        ASSERT_NE(auxSpare, nullptr);
        for (float* spare : {mainSpare, auxSpare}) {
            for (size_t bus = 0; bus < 3; ++bus)
                for (size_t c = 0; c < (bus < 2 ? 1u : 2u); ++c)
                    EXPECT_NE(spare, block.output(bus, c)) << "a spare is a host buffer";
        }
        // The spares do not overlap within the block.
        EXPECT_GE(std::abs(mainSpare - auxSpare), kSamples);
    }
}

// A block longer than the maximum announced at setup is processed in slices of that maximum,
// each with the MIDI of its frames at offsets of its own, and leaves no stale sample.
TEST_F(InstrumentProcess, AnOverLongBlockIsProcessedInSlicesWithTheirMidi)
{
    constexpr int32 kSamples = 3 * kMaxBlock + 5;
    Core().setProcessedChannels(1);
    AudioBlock block(kSamples);  // outputs start at -1, stale for this block
    block.addOutput(1);
    block.addOutput(2);
    HostEventList events;
    events.add(NoteOn(0, 60, 1.0f, 3));
    events.add(NoteOn(0, 62, 1.0f, kMaxBlock + 8));
    events.add(NoteOn(0, 64, 1.0f, kSamples - 1));
    ProcessData& data = block.data();
    data.inputEvents = &events;

    ASSERT_EQ(component_->process(data), kResultOk);
    Core().setProcessedChannels(0);

    EXPECT_EQ(SamplesOtherThan(block.outputCopy(0, 0), kTestCoreSlotMark), 0);
    EXPECT_EQ(SamplesOtherThan(block.outputCopy(1, 0), 3 * kTestCoreSlotMark), 0);
    EXPECT_EQ(SamplesOtherThan(block.outputCopy(1, 1), 4 * kTestCoreSlotMark), 0);
    const std::vector<CoreOpcode> expected{CoreOpcode::HostMidiEvents, CoreOpcode::Process, CoreOpcode::HostMidiEvents,
                                           CoreOpcode::Process,        CoreOpcode::Process, CoreOpcode::HostMidiEvents,
                                           CoreOpcode::Process};
    EXPECT_EQ(OpcodesToCore(), expected);
    std::vector<int32_t> frames;
    for (const TestCoreCall& call : RequestsToCore(CoreOpcode::Process))
        frames.push_back(call.recordAs<ProcessRecord>().frameCount);
    EXPECT_EQ(frames, (std::vector<int32_t>{kMaxBlock, kMaxBlock, kMaxBlock, 5}));
    for (const TestCoreCall& call : RequestsToCore(CoreOpcode::HostMidiEvents))
        EXPECT_EQ(call.recordAs<HostMidiEventsRecord>().count, 1);
    EXPECT_EQ(MidiReceivedByCore(), (std::vector<std::pair<uint32_t, uint32_t>>{{0x90407F00u, 4}}));

    for (int i = 0; i < 4; ++i)
        component_->process(data);
    AllocationCounter counter;
    for (int i = 0; i < 50; ++i)
        component_->process(data);
    EXPECT_EQ(counter.allocations(), 0u);
}

// Each slice of an over-long block starts later in the song by its offset in the block; a
// position moves only when the host gave one this block, as the whole block's would. After the
// block the record holds what the host reported.
TEST_F(InstrumentProcess, EachSliceOfAnOverLongBlockStartsLaterInTheSong)
{
    constexpr int32 kSamples = 2 * kMaxBlock + 5;
    constexpr double kStaleSamples = 500.0;
    constexpr double kStaleQuarters = 2.0;
    constexpr double kSliceStart = 2.0 * kMaxBlock;  // of the last slice
    struct Case {
        const char* what;
        bool context;
        uint32 state;
        double lastSliceSamples;
        double lastSliceQuarters;
    };
    const uint32 playing = ProcessContext::kPlaying | ProcessContext::kTempoValid;
    const uint32 musical = ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
    const Case cases[] = {
        {"musical position and bar given", true, playing | musical, 1000.0 + kSliceStart,
         8.0 + kSliceStart * 120.0 / (60.0 * 44100.0)},
        {"musical position without the bar", true, playing | ProcessContext::kProjectTimeMusicValid,
         1000.0 + kSliceStart, kStaleQuarters},
        {"no musical position", true, playing, 1000.0 + kSliceStart, kStaleQuarters},
        {"no process context", false, 0, kStaleSamples, kStaleQuarters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        component_->transport().projectTimeSamples = kStaleSamples;
        component_->transport().projectTimeQuarters = kStaleQuarters;
        Core().setProcessedChannels(2);
        AudioBlock block(kSamples);
        block.addOutput(2);
        ProcessContext context{};
        context.state = c.state;
        context.sampleRate = 44100.0;
        context.tempo = 120.0;
        context.projectTimeSamples = 1000;
        context.projectTimeMusic = 8.0;
        context.barPositionMusic = 8.0;
        ProcessData& data = block.data();
        data.processContext = c.context ? &context : nullptr;

        ASSERT_EQ(component_->process(data), kResultOk);
        TestCoreBlock last{};
        ASSERT_TRUE(Core().lastBlock(&last));
        Core().setProcessedChannels(0);

        EXPECT_EQ(last.frameCount, 5);
        EXPECT_EQ(last.transport.projectTimeSamples, c.lastSliceSamples);
        EXPECT_DOUBLE_EQ(last.transport.projectTimeQuarters, c.lastSliceQuarters);
        const TransportRecord& after = component_->transport();
        EXPECT_EQ(after.projectTimeSamples, c.context ? 1000.0 : kStaleSamples);
        EXPECT_EQ(after.projectTimeQuarters, c.lastSliceQuarters == kStaleQuarters ? kStaleQuarters : 8.0);
    }
}

}  // namespace
