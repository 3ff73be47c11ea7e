#pragma once
// The packed MIDI words of HostMidiEventsRecord: status in bits 31-24, the first data byte in
// 23-16, the second in 15-8.
#include <cstdint>

inline uint8_t MidiStatusOf(uint32_t word) { return static_cast<uint8_t>(word >> 24); }
inline uint8_t MidiKeyOf(uint32_t word) { return static_cast<uint8_t>(word >> 16) & 0x7F; }
inline uint8_t MidiVelocityOf(uint32_t word) { return static_cast<uint8_t>(word >> 8) & 0x7F; }
// A note on with velocity 0 is a note off, as MIDI has it.
inline bool IsNoteOn(uint32_t word) { return (MidiStatusOf(word) & 0xF0) == 0x90 && MidiVelocityOf(word) > 0; }
inline bool IsNoteOff(uint32_t word)
{
    return (MidiStatusOf(word) & 0xF0) == 0x80 || ((MidiStatusOf(word) & 0xF0) == 0x90 && MidiVelocityOf(word) == 0);
}
