#pragma once
// The MIDI words the hook hands over before a block, kept until the block is processed.
#include <array>
#include <cstddef>
#include <cstdint>

// A packed MIDI word: status in bits 31-24, first data byte in 23-16, second in 15-8.
struct MidiMessage {
    uint8_t status;
    uint8_t data1;
    uint8_t data2;

    static MidiMessage fromWord(uint32_t word)
    {
        return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>((word >> 16) & 0x7F),
                static_cast<uint8_t>((word >> 8) & 0x7F)};
    }
    uint8_t kind() const { return status & 0xF0; }
    // The 14-bit value of a pitch-bend message, 8192 at the centre.
    int32_t bendValue() const { return data1 | data2 << 7; }
};

inline constexpr uint8_t kMidiNoteOff = 0x80;
inline constexpr uint8_t kMidiNoteOn = 0x90;
inline constexpr uint8_t kMidiControlChange = 0xB0;
inline constexpr uint8_t kMidiChannelPressure = 0xD0;
inline constexpr uint8_t kMidiPitchBend = 0xE0;

struct TimedMidiMessage {
    MidiMessage message;
    int32_t offset;  // sample offset within the block
};

// Fixed capacity, so that the audio thread never allocates; events past it are dropped.
class MidiEventBuffer {
public:
    static constexpr size_t kCapacity = 2048;

    void add(uint32_t word, int32_t offset);
    // Orders the events by sample offset, keeping the order of events at the same offset.
    void sortByOffset();
    void clear() { size_ = 0; }

    size_t size() const { return size_; }
    const TimedMidiMessage& operator[](size_t index) const { return events_[index]; }

private:
    std::array<TimedMidiMessage, kCapacity> events_{};
    size_t size_ = 0;
};
