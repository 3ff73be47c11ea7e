/*
 * Turns notes or MIDI messages with times in seconds into one list sorted by sample position, then
 * deals it out to successive blocks. Both factories round times to the nearest sample and record
 * the latest time as the end. takeBlock moves a cursor forward only, so a message is handed out
 * once.
 */
#include "event_schedule.h"

#include <algorithm>
#include <cmath>

namespace HostTool {
namespace {

// A 0x90 message with velocity 0 counts as a note-off, as MIDI defines it.
bool IsNoteOff(const MidiMessage& message)
{
    return message.kind() == 0x80 || (message.kind() == 0x90 && message.data2 == 0);
}

}  // namespace

EventSchedule::EventSchedule(std::vector<ScheduledMessage> messages, double endSeconds)
    : messages_(std::move(messages)), endSeconds_(endSeconds)
{
    // A note that ends where the next one of the same key starts must stop before it starts again.
    std::stable_sort(messages_.begin(), messages_.end(), [](const ScheduledMessage& a, const ScheduledMessage& b) {
        if (a.sample != b.sample)
            return a.sample < b.sample;
        // Other pairs on one sample compare equal, and the stable sort keeps them in the order
        // given.
        return IsNoteOff(a.message) && !IsNoteOff(b.message);
    });
}

EventSchedule EventSchedule::FromNotes(const std::vector<Note>& notes, double sampleRate)
{
    std::vector<ScheduledMessage> messages;
    double end = 0;
    for (const Note& note : notes) {
        // Velocity is kept at 1 or more, because 0 would turn the note-on into a note-off: 0.5
        // gives 64, and 0.001 rounds to 0 and becomes 1.
        const auto velocity = static_cast<uint8_t>(std::clamp<long>(std::lround(note.velocity * 127), 1, 127));
        const auto key = static_cast<uint8_t>(note.key);
        messages.push_back({std::llround(note.start * sampleRate), {note.start, 0x90, key, velocity}});
        const double stop = note.start + note.duration;
        messages.push_back({std::llround(stop * sampleRate), {stop, 0x80, key, 0}});
        end = std::max(end, stop);
    }
    return EventSchedule(std::move(messages), end);
}

EventSchedule EventSchedule::FromMidi(const std::vector<MidiMessage>& messages, double sampleRate)
{
    std::vector<ScheduledMessage> scheduled;
    double end = 0;
    for (const MidiMessage& message : messages) {
        scheduled.push_back({std::llround(message.seconds * sampleRate), message});
        end = std::max(end, message.seconds);
    }
    return EventSchedule(std::move(scheduled), end);
}

std::vector<ScheduledMessage> EventSchedule::takeBlock(int64_t start, int32_t length)
{
    std::vector<ScheduledMessage> block;
    // Anything before the block (a skipped start) is played at its first sample.
    while (next_ < messages_.size() && messages_[next_].sample < start + length) {
        ScheduledMessage message = messages_[next_++];
        message.sample = std::max(message.sample, start);
        block.push_back(message);
    }
    return block;
}

}  // namespace HostTool
