#include "midi_events.h"

void MidiEventBuffer::add(uint32_t word, int32_t offset)
{
    if (size_ < kCapacity)
        events_[size_++] = {MidiMessage::fromWord(word), offset < 0 ? 0 : offset};
}

void MidiEventBuffer::sortByOffset()
{
    // Insertion sort: stable, in place, and the hook's events arrive nearly in order.
    for (size_t i = 1; i < size_; ++i) {
        const TimedMidiMessage event = events_[i];
        size_t j = i;
        for (; j > 0 && events_[j - 1].offset > event.offset; --j)
            events_[j] = events_[j - 1];
        events_[j] = event;
    }
}
