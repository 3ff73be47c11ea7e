#pragma once
// The MIDI messages to play, placed on samples, handed out block by block.
#include <cstdint>
#include <vector>

#include "midi_message.h"
#include "notes_text.h"

namespace HostTool {

struct ScheduledMessage {
    int64_t sample = 0;
    MidiMessage message;
};

class EventSchedule {
public:
    static EventSchedule FromNotes(const std::vector<Note>& notes, double sampleRate);
    static EventSchedule FromMidi(const std::vector<MidiMessage>& messages, double sampleRate);

    // The messages of the block [start, start + length), taken in sample order; blocks are asked
    // for in order.
    std::vector<ScheduledMessage> takeBlock(int64_t start, int32_t length);
    // The time of the last message in seconds (0 when there is none).
    double endSeconds() const { return endSeconds_; }
    bool empty() const { return messages_.empty(); }

private:
    explicit EventSchedule(std::vector<ScheduledMessage> messages, double endSeconds);

    std::vector<ScheduledMessage> messages_;
    size_t next_ = 0;
    double endSeconds_ = 0;
};

}  // namespace HostTool
