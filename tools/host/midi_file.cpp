/*
 * Turns the bytes of a MIDI file into one time-ordered list of channel messages stamped in
 * seconds. ReadMidiFile checks the header, then runs one TrackReader per track chunk; these append
 * to one shared message list and one shared tempo map, both counted in ticks. Ticks become seconds
 * only once every track is read, because a tempo change in one track governs the others too. The
 * merged list is then sorted by tick and timed by TempoClock or by the fixed SMPTE rate. The first
 * error ends the read without any messages.
 */
#include "midi_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "byte_order.h"

namespace HostTool {
namespace {

// Holds from tick 0 until the first tempo event: 120 quarter notes per minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

// A message whose seconds are not yet set. The tick counts from the start of its track, a zero
// that all tracks share, so entries of different tracks compare directly.
struct TickedMessage {
    uint64_t tick;
    MidiMessage message;
};

class TrackReader {
public:
    TrackReader(const uint8_t* bytes, size_t size, int track) : bytes_(bytes), size_(size), track_(track) {}

    // Appends the track's channel messages and tempo changes; returns an error text or "".
    std::string read(std::vector<TickedMessage>& messages, std::map<uint64_t, uint32_t>& tempos)
    {
        uint64_t tick = 0;
        uint8_t runningStatus = 0;
        while (position_ < size_) {
            uint32_t delta;
            if (!readNumber(delta))
                return failure("bad or cut-off delta time");
            tick += delta;
            if (position_ >= size_)
                return failure("an event is cut off");
            // Under running status this byte is already the first data byte, so position_ moves on
            // only past a real status byte. After 90 3C 64, the bytes 00 3E 64 are a delta of 0
            // and another note-on, for key 62.
            uint8_t status = bytes_[position_];
            if (status >= 0x80)
                ++position_;
            else if (runningStatus == 0)
                return failure("a data byte without a status (no running status)");
            else
                status = runningStatus;

            if (status == 0xFF) {
                // Running status does not survive a meta event: the next event must bring its own
                // status byte, or it is refused above.
                runningStatus = 0;
                if (position_ >= size_)
                    return failure("a meta event is cut off");
                const uint8_t type = bytes_[position_++];
                uint32_t length;
                // The length is held against the bytes left instead of being added to position_,
                // so a huge length cannot wrap around. readNumber has to run first, since it moves
                // position_.
                if (!readNumber(length) || length > size_ - position_)
                    return failure("a meta event is cut off");
                // The end event stops this reader at once. Bytes behind it do no harm, as
                // ReadMidiFile steps on by the chunk's size and not by what was read.
                if (type == 0x2F)
                    return "";
                if (type == 0x51) {
                    if (length != 3)
                        return failure("a tempo event of " + std::to_string(length) + " bytes");
                    const uint32_t tempo = ReadBe(bytes_ + position_, 3);
                    if (tempo == 0)
                        return failure("a tempo of 0 microseconds per quarter note");
                    // Of several changes at one tick the last one read wins, across tracks as
                    // well, because the map is shared and tracks are read in file order.
                    tempos[tick] = tempo;
                }
                position_ += length;
            } else if (status == 0xF0 || status == 0xF7) {
                runningStatus = 0;
                uint32_t length;
                if (!readNumber(length) || length > size_ - position_)
                    return failure("a system exclusive event is cut off");
                position_ += length;
            } else if (status >= 0xF0) {
                return failure("system message " + std::to_string(status) + " is not allowed in a file");
            } else {
                runningStatus = status;
                const uint8_t kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (size_ - position_ < dataBytes)
                    return failure("a channel message is cut off");
                MidiMessage message;
                message.status = status;
                message.data1 = bytes_[position_];
                message.data2 = dataBytes == 2 ? bytes_[position_ + 1] : 0;
                if (message.data1 >= 0x80 || message.data2 >= 0x80)
                    return failure("a data byte above 127");
                position_ += dataBytes;
                messages.push_back({tick, message});
            }
        }
        return "";  // a track without its end event still ends with its chunk
    }

private:
    // Variable-length quantity: at most four bytes of seven bits.
    bool readNumber(uint32_t& value)
    {
        // Each byte adds seven bits, high ones first, and a clear top bit ends the number: 81 48
        // gives (1 << 7) | 0x48 = 200. A fourth byte that still has its top bit set makes the
        // number invalid.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (position_ >= size_)
                return false;
            const uint8_t byte = bytes_[position_++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    // The byte position counts from the start of the chunk's body and tells where the reader
    // stood, which can be past the start of the faulty event. Tracks count from 0.
    std::string failure(const std::string& what) const
    {
        return "track " + std::to_string(track_) + ", byte " + std::to_string(position_) + ": " + what;
    }

    const uint8_t* bytes_;
    size_t size_;
    int track_;
    size_t position_ = 0;
};

// Seconds at a tick through a tempo map (tick -> microseconds per quarter note).
class TempoClock {
public:
    // Keeps a reference to the map, which must outlive the clock and already hold the changes of
    // all tracks.
    TempoClock(const std::map<uint64_t, uint32_t>& tempos, uint16_t ticksPerQuarter)
        : tempos_(tempos), ticksPerQuarter_(ticksPerQuarter)
    {
    }

    double seconds(uint64_t tick) const
    {
        double elapsed = 0;
        uint64_t segmentStart = 0;
        uint32_t tempo = kDefaultMicrosecondsPerQuarter;
        // Adds up whole stretches of constant tempo, then the rest up to tick. With 480 ticks per
        // quarter and a change to 250000 at tick 960, tick 1440 is at 1.0 + 0.25 = 1.25 seconds.
        for (const auto& [changeTick, changeTempo] : tempos_) {
            if (changeTick >= tick)
                break;
            elapsed += secondsOf(changeTick - segmentStart, tempo);
            segmentStart = changeTick;
            tempo = changeTempo;
        }
        return elapsed + secondsOf(tick - segmentStart, tempo);
    }

private:
    double secondsOf(uint64_t ticks, uint32_t tempo) const
    {
        return static_cast<double>(ticks) * tempo / 1e6 / ticksPerQuarter_;
    }

    const std::map<uint64_t, uint32_t>& tempos_;
    uint16_t ticksPerQuarter_;
};

}  // namespace

Parsed<std::vector<MidiMessage>> ReadMidiFile(const std::vector<uint8_t>& bytes)
{
    using Result = Parsed<std::vector<MidiMessage>>;
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return Result::Failure("not a standard MIDI file: no MThd header");
    // A header longer than 6 bytes is accepted and its extra bytes are skipped. The subtraction
    // below cannot wrap, since at least 14 bytes are present.
    const uint32_t headerSize = ReadBe(bytes.data() + 4, 4);
    if (headerSize < 6 || headerSize > bytes.size() - 8)
        return Result::Failure("the MIDI file header is malformed");
    const uint32_t format = ReadBe(bytes.data() + 8, 2);
    const uint32_t trackCount = ReadBe(bytes.data() + 10, 2);
    const uint32_t division = ReadBe(bytes.data() + 12, 2);
    if (format > 1)
        return Result::Failure("MIDI file format " + std::to_string(format) + " is not supported (only 0 and 1)");
    const bool smpte = (division & 0x8000) != 0;
    // An SMPTE division: the high byte is minus the frame rate (29 meaning 29.97), the low byte
    // ticks per frame.
    const int framesPerSecond = smpte ? -static_cast<int8_t>(division >> 8) : 0;
    // Division 0xE728 has the high byte -25 and the low byte 40, so 25 * 40 = 1000 ticks per
    // second. Without SMPTE this is 0 and goes unused.
    const double ticksPerSecond =
        (framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond) * static_cast<double>(division & 0xFF);
    if (division == 0 || (smpte && ticksPerSecond <= 0) ||
        (smpte && framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30))
        return Result::Failure("the MIDI file's time division " + std::to_string(division) + " is invalid");

    std::vector<TickedMessage> ticked;
    std::map<uint64_t, uint32_t> tempos;
    size_t position = 8 + headerSize;
    uint32_t tracksRead = 0;
    while (tracksRead < trackCount) {
        // position never passes the end, because each chunk's size is checked before it is stepped
        // over; so these subtractions cannot wrap.
        if (bytes.size() - position < 8)
            return Result::Failure("truncated MIDI file: " + std::to_string(tracksRead) + " of " +
                                   std::to_string(trackCount) + " tracks present");
        const uint32_t chunkSize = ReadBe(bytes.data() + position + 4, 4);
        if (chunkSize > bytes.size() - position - 8)
            return Result::Failure("truncated MIDI file: track chunk " + std::to_string(tracksRead) + " is cut off");
        const uint8_t* body = bytes.data() + position + 8;
        // Chunks of other kinds are stepped over and do not count towards trackCount.
        if (std::memcmp(bytes.data() + position, "MTrk", 4) == 0) {
            const std::string error = TrackReader(body, chunkSize, tracksRead).read(ticked, tempos);
            if (!error.empty())
                return Result::Failure(error);
            ++tracksRead;
        }
        position += 8 + chunkSize;
    }

    // The sort must be stable: the readers appended track after track, and messages at one tick
    // have to keep that order.
    std::stable_sort(ticked.begin(), ticked.end(),
                     [](const TickedMessage& a, const TickedMessage& b) { return a.tick < b.tick; });
    std::vector<MidiMessage> messages;
    messages.reserve(ticked.size());
    const TempoClock clock(tempos, static_cast<uint16_t>(division));
    for (TickedMessage& entry : ticked) {
        entry.message.seconds = smpte ? static_cast<double>(entry.tick) / ticksPerSecond : clock.seconds(entry.tick);
        messages.push_back(entry.message);
    }
    return Result::Success(std::move(messages));
}

}  // namespace HostTool
