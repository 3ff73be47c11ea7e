// Standard MIDI files: timing through tempo maps and SMPTE divisions, running status, the tracks
// of format 1 merged in time order, and malformed files refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "midi_file.h"

using namespace HostTool;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds MIDI files byte by byte and checks the timed messages ReadMidiFile returns, or the reason
// it gives for refusing. Header and Track write the two chunk kinds with big-endian numbers, Join
// strings events together, and File puts the header before the tracks. ExpectMessages then
// compares time, status and data bytes in order. The header's track count is passed separately
// from the tracks, so a test can make the two disagree.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
            static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
            static_cast<uint8_t>(division)};
}

// The length is taken from the events given, so a track made here always fits its chunk; a cut-off
// track has to be shortened after the file is built.
Bytes Track(const Bytes& events)
{
    const auto size = static_cast<uint32_t>(events.size());
    Bytes track{'M', 'T', 'r', 'k', static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
    track.insert(track.end(), events.begin(), events.end());
    return track;
}

Bytes File(Bytes header, const std::vector<Bytes>& tracks)
{
    for (const Bytes& track : tracks)
        header.insert(header.end(), track.begin(), track.end());
    return header;
}

// The end-of-track event with a delta of 0. Track does not add it, so tests append it themselves
// or leave it out on purpose.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

struct Expected {
    double seconds;
    uint8_t status, data1, data2;
};

// Times are computed from ticks and tempo and get a small tolerance, while the bytes must match
// exactly. A message with one data byte is expected with data2 as 0.
void ExpectMessages(const Parsed<std::vector<MidiMessage>>& read, const std::vector<Expected>& expected)
{
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.value->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MidiMessage& m = (*read.value)[i];
        EXPECT_NEAR(m.seconds, expected[i].seconds, 1e-9) << i;
        EXPECT_EQ(m.status, expected[i].status) << i;
        EXPECT_EQ(m.data1, expected[i].data1) << i;
        EXPECT_EQ(m.data2, expected[i].data2) << i;
    }
}

TEST(MidiFile, FormatZeroWithRunningStatusTempoChangeSysexAndOneByteMessages)
{
    // 480 ticks per quarter; 120 bpm until tick 480, then 60 bpm (1 000 000 us per quarter).
    const Bytes events = Join({
        {0x00, 0x90, 60, 100},                    // t=0 note on
        {0x83, 0x60, 60, 0},                      // 480 ticks later, running status: note on velocity 0
        {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},  // tempo 1 000 000 at tick 480
        {0x00, 0xF0, 0x02, 0x7E, 0xF7},           // sysex, skipped
        {0x00, 0xC0, 5},                          // program change (one data byte)
        {0x81, 0x70, 0xE1, 0x00, 0x40},           // 240 ticks later: pitch bend on channel 2
        {0x00, 0xD1, 0x33},                       // channel pressure
        {0x00, 0x31},                             // running status after a one-byte message: pressure again
    });
    // Deltas carry seven bits a byte: 0x83 0x60 is 3 * 128 + 96 = 480 ticks, or 0.5 s at 120 bpm,
    // and 0x81 0x70 is 240 ticks, another 0.5 s at 60 bpm. The note on with velocity 0 keeps its
    // status 0x90. Tempo and sysex events yield no message.
    ExpectMessages(ReadMidiFile(File(Header(0, 1, 480), {Track(Join({events, kEnd}))})),
                   {{0.0, 0x90, 60, 100},
                    {0.5, 0x90, 60, 0},
                    {0.5, 0xC0, 5, 0},
                    {1.0, 0xE1, 0x00, 0x40},
                    {1.0, 0xD1, 0x33, 0},
                    {1.0, 0xD1, 0x31, 0}});
}

TEST(MidiFile, FormatOneMergesTracksAndTimesThemByTheFirstTracksTempo)
{
    const Bytes tempoTrack = Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, kEnd});  // 500 000: 120 bpm
    const Bytes first = Join({{0x60, 0x90, 64, 90, 0x60, 0x80, 64, 0}, kEnd});  // ticks 96 and 192
    const Bytes second = Join({{0x60, 0xB0, 7, 100}, kEnd});                   // tick 96
    // A delta of 0x60 is 96 ticks, one quarter or 0.5 s. Both tracks have an event at that tick,
    // and the one from the earlier track comes first.
    ExpectMessages(ReadMidiFile(File(Header(1, 3, 96), {Track(tempoTrack), Track(first), Track(second)})),
                   {{0.5, 0x90, 64, 90}, {0.5, 0xB0, 7, 100}, {1.0, 0x80, 64, 0}});
}

TEST(MidiFile, SmpteDivisionCountsTicksPerFrame)
{
    // 25 frames per second, 40 ticks per frame: 1000 ticks per second.
    const uint16_t division = static_cast<uint16_t>((static_cast<uint8_t>(-25) << 8) | 40);
    // 0x87 0x68 is 7 * 128 + 104 = 1000 ticks. The high byte of the division is the negative frame
    // rate, so time here comes from frames and not from a tempo.
    const Bytes events = Join({{0x87, 0x68, 0x90, 48, 1}, kEnd});  // 1000 ticks
    ExpectMessages(ReadMidiFile(File(Header(0, 1, division), {Track(events)})), {{1.0, 0x90, 48, 1}});
}

TEST(MidiFile, SkipsUnknownChunksAndAcceptsATrackWithoutItsEndEvent)
{
    // The chunk declares two bytes of content, which the reader must step over to find the track.
    // The header's count of 1 covers only the real track.
    const Bytes unknown = {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
    ExpectMessages(ReadMidiFile(File(Header(0, 1, 96), {unknown, Track({0x00, 0x90, 1, 2})})), {{0.0, 0x90, 1, 2}});
}

TEST(MidiFile, RefusesMalformedFilesWithTheReason)
{
    Bytes cutTrack = File(Header(0, 1, 96), {Track(Join({{0x00, 0x90, 60, 100}, kEnd}))});
    // The chunk still declares 8 bytes but only 5 remain in the file.
    cutTrack.resize(cutTrack.size() - 3);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each file breaks one rule, so its reason can come from one place. A meta event ends running
    // status, which leaves the bytes 3 and 4 after it without a status. A delta may take at most
    // four bytes, so a fourth one that still announces another is refused.
    const Case cases[] = {
        {"empty", {}, "no MThd header"},
        {"not midi", Bytes(20, 'x'), "no MThd header"},
        {"format 2", File(Header(2, 1, 96), {Track(kEnd)}), "format 2 is not supported"},
        {"zero division", File(Header(0, 1, 0), {Track(kEnd)}), "time division 0 is invalid"},
        {"smpte 23 fps", File(Header(0, 1, static_cast<uint16_t>((static_cast<uint8_t>(-23) << 8) | 4)), {Track(kEnd)}),
         "is invalid"},
        {"missing track", File(Header(1, 2, 96), {Track(kEnd)}), "1 of 2 tracks present"},
        {"track cut off", cutTrack, "track chunk 0 is cut off"},
        {"data without status", File(Header(0, 1, 96), {Track({0x00, 0x40, 0x40})}), "no running status"},
        {"running status after meta", File(Header(0, 1, 96), {Track({0x00, 0x90, 1, 2, 0x00, 0xFF, 0x01, 0x00, 0x00, 3, 4})}),
         "no running status"},
        {"data above 127", File(Header(0, 1, 96), {Track({0x00, 0x90, 0x3C, 0x80})}), "data byte above 127"},
        {"message cut off", File(Header(0, 1, 96), {Track({0x00, 0x90, 0x3C})}), "channel message is cut off"},
        {"five-byte delta", File(Header(0, 1, 96), {Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1})}),
         "bad or cut-off delta time"},
        {"meta longer than track", File(Header(0, 1, 96), {Track({0x00, 0xFF, 0x01, 0x05, 'a'})}),
         "meta event is cut off"},
        {"short tempo", File(Header(0, 1, 96), {Track({0x00, 0xFF, 0x51, 0x02, 1, 2})}), "tempo event of 2 bytes"},
        {"zero tempo", File(Header(0, 1, 96), {Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), "tempo of 0"},
        {"system common in file", File(Header(0, 1, 96), {Track({0x00, 0xF2, 1, 2})}), "is not allowed in a file"},
    };
    for (const Case& c : cases) {
        const Parsed<std::vector<MidiMessage>> read = ReadMidiFile(c.bytes);
        EXPECT_FALSE(read.ok()) << c.name;
        // The reason is searched for inside the message, and the case name is printed because
        // several cases share one reason.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

}  // namespace
