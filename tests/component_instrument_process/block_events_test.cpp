// What reaches the core of a host's events and of an over-long block: only events the host
// wrote, every offset inside its block and slice, an event on a slice boundary in the later
// slice, and each slice in the bar that holds its start.
#include <thread>

#include "instrument_fixture.h"

using namespace InstrumentTest;

namespace {

// A host list whose getEvent answers some indexes with success without writing the event.
class SilentlySkippingEvents : public HostEventList {
public:
    // Holds the indexes to leave unwritten; the events themselves are still added to the base
    // list, so the list's count includes them.
    explicit SilentlySkippingEvents(std::vector<int32> unwritten) : unwritten_(std::move(unwritten)) {}
    tresult PLUGIN_API getEvent(int32 index, Event& event) override
    {
        // Success is reported while event keeps whatever the caller had in it, so the component
        // cannot rely on the result alone to know that it received an event.
        if (std::count(unwritten_.begin(), unwritten_.end(), index))
            return kResultOk;
        return HostEventList::getEvent(index, event);
    }

private:
    std::vector<int32> unwritten_;
};

using Midi = std::vector<std::pair<uint32_t, uint32_t>>;

// Builds the word expected for a note on of channel 0 at full velocity: pitch 60 (0x3C) gives
// 0x903C7F00. The tests send velocity 1.0f, which has to arrive as 0x7F.
constexpr uint32_t NoteOnWord(uint32_t pitch) { return 0x90u << 24 | pitch << 16 | 0x7Fu << 8; }

TEST_F(InstrumentProcess, AnEventTheHostAnswersForWithoutWritingItGivesTheCoreNothing)
{
    // The gap is tried in the middle, at the start and over the whole list. At the start there is
    // no earlier event whose contents could be left over; in the middle a leftover would show as a
    // repeated note.
    for (const std::vector<int32>& unwritten : {std::vector<int32>{1}, std::vector<int32>{0}, std::vector<int32>{0, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "first unwritten index " << unwritten.front());
        Core().clearJournal();
        SilentlySkippingEvents events(unwritten);
        events.add(NoteOn(0, 60, 1.0f, 1));
        events.add(NoteOn(0, 62, 1.0f, 2));
        events.add(NoteOn(0, 64, 1.0f, 3));
        AudioBlock block(16);
        block.addOutput(2);
        ProcessData& data = block.data();
        data.inputEvents = &events;
        ASSERT_EQ(component_->process(data), kResultOk);
        Midi expected;
        // Pitches and offsets follow the index, so a missing event is easy to tell: with index 1
        // unwritten, pitch 60 at offset 1 and pitch 64 at offset 3 remain.
        for (int32 i = 0; i < 3; ++i)
            if (!std::count(unwritten.begin(), unwritten.end(), i))
                expected.emplace_back(NoteOnWord(60 + 2 * i), 1 + i);
        // With nothing to deliver, the core must not even get an empty request. MidiReceivedByCore
        // is of no use here, since it reads the last request and there is none.
        if (expected.empty())
            EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 0);
        else
            EXPECT_EQ(MidiReceivedByCore(), expected);
    }
}

TEST_F(InstrumentProcess, EveryOffsetStaysInsideItsBlock)
{
    // Queued from another thread for the core first, with offsets of its own.
    std::thread other([this] {
        component_->enqueueHostMidiEvent({0xB0017F00u, 15});
        component_->enqueueHostMidiEvent({0xB0027F00u, 16});
        component_->enqueueHostMidiEvent({0xB0037F00u, UINT32_MAX});
    });
    // Joining before process makes sure that all three words are queued in time for this block and
    // in a known order.
    other.join();
    HostEventList events;
    // The block has frames 0 to 15, so offsets below 0 are expected at 0 and those from 16 up at
    // 15. INT32_MIN and INT32_MAX cover the ends of the host's signed range, as UINT32_MAX does
    // for the queue's unsigned one.
    events.add(NoteOn(0, 60, 1.0f, -5));
    events.add(NoteOn(0, 61, 1.0f, INT32_MIN));
    events.add(NoteOn(0, 62, 1.0f, 15));
    events.add(NoteOn(0, 63, 1.0f, 16));
    events.add(NoteOn(0, 64, 1.0f, INT32_MAX));
    AudioBlock block(16);
    block.addOutput(2);
    ProcessData& data = block.data();
    data.inputEvents = &events;
    ASSERT_EQ(component_->process(data), kResultOk);
    // The order is part of the check: queued words come first, then the host's events in list
    // order. They are not sorted by offset, so notes at 0 follow words at 15.
    EXPECT_EQ(MidiReceivedByCore(),
              (Midi{{0xB0017F00u, 15},
                    {0xB0027F00u, 15},
                    {0xB0037F00u, 15},
                    {NoteOnWord(60), 0},
                    {NoteOnWord(61), 0},
                    {NoteOnWord(62), 15},
                    {NoteOnWord(63), 15},
                    {NoteOnWord(64), 15}}));
}

// Slices of kMaxBlock: [0, 32), [32, 64), [64, 69).
TEST_F(InstrumentProcess, EachSliceGetsTheEventsOfItsFramesAtItsOwnOffsets)
{
    constexpr int32 kSamples = 2 * kMaxBlock + 5;
    struct Case {
        const char* what;
        int32 offset;
        size_t slice;       // the Process request, counted from 0, that the event comes before
        uint32_t atOffset;  // in that slice
    };
    // An event's place in its slice is its offset minus the slice's start, so offset 32 becomes
    // slice 1, offset 0. The event past the block is first held to the last frame, 68, which is
    // offset 68 - 64 = 4 in the last slice.
    const Case cases[] = {
        {"on the first slice's last frame", kMaxBlock - 1, 0, kMaxBlock - 1},
        {"exactly on the boundary", kMaxBlock, 1, 0},
        {"on the last slice's boundary", 2 * kMaxBlock, 2, 0},
        {"past the block", kSamples + 100, 2, 4},
        {"before the block", -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core().clearJournal();
        HostEventList events;
        events.add(NoteOn(0, 60, 1.0f, c.offset));
        AudioBlock block(kSamples);
        block.addOutput(2);
        ProcessData& data = block.data();
        data.inputEvents = &events;
        ASSERT_EQ(component_->process(data), kResultOk);

        std::vector<CoreOpcode> expected;
        // Builds the whole request sequence, with the MIDI just before the slice it belongs to.
        // For slice 1 that is Process, HostMidiEvents, Process, Process, so an extra MIDI request
        // for another slice fails too.
        for (size_t slice = 0; slice < 3; ++slice) {
            if (slice == c.slice)
                expected.push_back(CoreOpcode::HostMidiEvents);
            expected.push_back(CoreOpcode::Process);
        }
        EXPECT_EQ(OpcodesToCore(), expected);
        EXPECT_EQ(MidiReceivedByCore(), (Midi{{NoteOnWord(60), c.atOffset}}));
    }
}

// 120 beats a minute at 44100 Hz; the block starts just before a bar line at quarter 8.
TEST_F(InstrumentProcess, ASliceThatStartsPastABarLineHasThatLineAsItsBarStart)
{
    constexpr int32 kSamples = 2 * kMaxBlock + 5;
    // Two quarters a second spread over 44100 samples, about 0.000045 quarters a sample.
    constexpr double kQuartersPerSample = 120.0 / (60.0 * 44100.0);
    struct Case {
        const char* what;
        int32 numerator;
        int32 denominator;
        bool meterValid;
        double start;         // quarters at the block's start
        double barStart;      // the host's bar start for it
        double lastBarStart;  // of the last slice, which starts 64 samples in
    };
    // In the first case the line at 8.0 comes 40 samples into the block, so the last slice, at
    // sample 64, starts 24 samples past it. A 6/8 bar lasts 6 * 4 / 8 = 3 quarters, which puts the
    // line after 6.0 at 9.0. Without a valid meter the bar length is unknown, so the host's bar
    // start stays.
    const Case cases[] = {
        {"4/4, a bar line between the block's start and the last slice", 4, 4, true, 8.0 - 40 * kQuartersPerSample, 4.0, 8.0},
        {"6/8, bars of three quarters", 6, 8, true, 9.0 - 10 * kQuartersPerSample, 6.0, 9.0},
        {"no line crossed", 4, 4, true, 5.0, 4.0, 4.0},
        {"no valid meter", 4, 4, false, 8.0 - 40 * kQuartersPerSample, 4.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core().setProcessedChannels(2);
        AudioBlock block(kSamples);
        block.addOutput(2);
        ProcessContext context{};
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                        ProcessContext::kBarPositionValid | (c.meterValid ? ProcessContext::kTimeSigValid : 0);
        context.sampleRate = 44100.0;
        context.tempo = 120.0;
        context.timeSigNumerator = c.numerator;
        context.timeSigDenominator = c.denominator;
        context.projectTimeMusic = c.start;
        context.barPositionMusic = c.barStart;
        ProcessData& data = block.data();
        data.processContext = &context;
        ASSERT_EQ(component_->process(data), kResultOk);
        TestCoreBlock last{};
        ASSERT_TRUE(Core().lastBlock(&last));
        Core().setProcessedChannels(0);
        // The position must have moved on by the two full slices, 64 samples, before the last one.
        EXPECT_DOUBLE_EQ(last.transport.projectTimeQuarters, c.start + 2 * kMaxBlock * kQuartersPerSample);
        EXPECT_DOUBLE_EQ(last.transport.barStartQuarters, c.lastBarStart);
        EXPECT_EQ(component_->transport().barStartQuarters, c.barStart) << "the record holds what the host reported";
    }
}

}  // namespace
