// An instrument with two auxiliary stereo outputs and no core parameters, so its parameters are
// the 130 MIDI controller proxies: output slots, MIDI from host events and proxies, allocation.
#include <thread>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "support/allocation_counter.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32 kMaxBlock = 32;

class InstrumentProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setInt32(DescriptionField::Instrument, 1);
        description.setUint32(DescriptionField::AuxOutputCount, 2);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        Core().clearJournal();
    }

    // The MIDI words and offsets of the last HostMidiEvents request.
    static std::vector<std::pair<uint32_t, uint32_t>> MidiReceivedByCore()
    {
        const int32_t count = Core().receivedMidi(nullptr, nullptr, 0);
        std::vector<uint32_t> words(static_cast<size_t>(std::max(count, 0)));
        std::vector<uint32_t> offsets(words.size());
        Core().receivedMidi(words.data(), offsets.data(), static_cast<int32_t>(words.size()));
        std::vector<std::pair<uint32_t, uint32_t>> midi;
        for (size_t i = 0; i < words.size(); ++i)
            midi.emplace_back(words[i], offsets[i]);
        return midi;
    }

    IPtr<VST3Plugin> component_;
};

ProcessRecord LastProcessRecord()
{
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::Process);
    return calls.empty() ? ProcessRecord{} : calls.back().recordAs<ProcessRecord>();
}

Event DataEvent(const std::vector<uint8>& bytes, int32 sampleOffset)
{
    Event event{};
    event.type = Event::kDataEvent;
    event.sampleOffset = sampleOffset;
    event.data.size = static_cast<uint32>(bytes.size());
    event.data.type = DataEvent::kMidiSysEx;
    event.data.bytes = bytes.data();
    return event;
}

TEST_F(InstrumentProcess, OutputBusesFillTheirSlotsAndEverySlotGivenIsCleared)
{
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
            const int32 bus = slot / 2;
            if (bus < outputs) {
                EXPECT_EQ(record.channels[slot], block.output(bus, slot % 2)) << "slot " << slot;
                EXPECT_EQ(block.outputCopy(bus, slot % 2), std::vector<float>(16, 0.0f)) << "slot " << slot;
            } else {
                EXPECT_EQ(record.channels[slot], nullptr) << "slot " << slot;
            }
        }
        EXPECT_EQ(record.extraOutputCount, 2);
        EXPECT_EQ(record.extraOutputs[0], record.channels + 2);
    }
}

// A bus of one channel is paired with a channel of the component's own (see the layout matrix).
TEST_F(InstrumentProcess, AnOutputBusWithMoreThanTwoChannelsFailsTheBlock)
{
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
    events.add(DataEvent(controlChange, 7));
    events.add(DataEvent(tooShort, 8));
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

    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {0x923C7F00u, 12}, {0x80403F00u, 20}, {0xB0407F00u, 7},
        {0xB0077F00u, 0},  {0xE07F3F00u, 0},  {0xD07F7F00u, 0}};
    EXPECT_EQ(MidiReceivedByCore(), expected);
    EXPECT_EQ(Core().callCount(CoreOpcode::SetParameterValue), 0);
}

TEST_F(InstrumentProcess, ProxiesChangedInABlockThatEndsEarlyWaitForTheNextBlock)
{
    HostParameterChanges changes;
    changes.add(1, {{0, 1.0}});
    AudioBlock empty(0);
    empty.addOutput(2);
    ProcessData& emptyData = empty.data();
    emptyData.inputParameterChanges = &changes;
    ASSERT_EQ(component_->process(emptyData), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 0);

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
    other.join();
    HostEventList events;
    events.add(NoteOn(1, 60, 1.0f, 2));
    events.add(NoteOn(0, 61, 1.0f, 0));
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    ASSERT_EQ(component_->process(data), kResultOk);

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
    HostEventList events;
    for (int i = 0; i < 2500; ++i)
        events.add(NoteOn(static_cast<int16_t>(i % 16), static_cast<int16_t>(i % 128), 1.0f, i));
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    ASSERT_EQ(component_->process(data), kResultOk);

    const std::vector<std::pair<uint32_t, uint32_t>> midi = MidiReceivedByCore();
    ASSERT_EQ(midi.size(), 2500u);
    for (uint32_t i = 0; i < 2500; ++i) {
        const uint32_t word = (0x90u | (i % 16)) << 24 | (i % 128) << 16 | 0x7Fu << 8;
        ASSERT_EQ(midi[i], std::make_pair(word, i)) << "event " << i;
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
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(component_->process(data), kResultOk);

    AllocationCounter counter;
    for (int i = 0; i < 200; ++i)
        component_->process(data);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(MidiReceivedByCore().size(), 45u);
}

}  // namespace
