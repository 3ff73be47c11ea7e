#pragma once
// Packing of MIDI messages into MIDI words: status byte in bits 31-24, first data byte in 23-16,
// second data byte in 15-8, bits 7-0 zero. Inline: the process path converts every host event.
#include <cstdint>
#include <optional>

#include "pluginterfaces/vst/ivstevents.h"

namespace MidiWords {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint32_t kDataEventMinimumSize = 4;

// value × scale, truncated, in the value's own precision; out-of-range and NaN values are first
// brought into 0..1 (NaN fails both comparisons and lands on 0) so that the conversion to an
// integer stays defined.
template <typename Real>
inline int32_t Scaled(Real normalized, int32_t scale)
{
    const Real clamped = normalized > Real(0) ? (normalized < Real(1) ? normalized : Real(1)) : Real(0);
    return static_cast<int32_t>(clamped * static_cast<Real>(scale));
}

}  // namespace MidiWords

inline uint32_t MidiWord(uint8_t status, uint8_t first, uint8_t second)
{
    return uint32_t{status} << 24 | uint32_t{first} << 16 | uint32_t{second} << 8;
}

// The message on channel 0 for MIDI controller proxy n set to the normalized value: control
// change n for n up to 127, channel pressure for 128, pitch bend for 129 (both 14-bit, low seven
// bits first); 0 for any other n. Values outside 0..1 count as the nearer end.
uint32_t ControllerProxyWord(uint32_t proxy, double normalized);

namespace MidiWords {

// No word has any of bits 7-0 set: this value stands for "no word" where a branch-free caller
// keeps a word only when it is one.
constexpr uint32_t kNoWord = 0xFF;

inline uint32_t NoteWord(uint8_t status, Steinberg::int16 channel, Steinberg::int16 pitch, float velocity)
{
    // A channel or pitch beyond MIDI's would spill into the status byte or make a data byte
    // look like a status byte. One unsigned comparison each rules out both ends.
    if (static_cast<uint16_t>(channel) > 15 || static_cast<uint16_t>(pitch) > 127)
        return kNoWord;
    return MidiWord(status | static_cast<uint8_t>(channel), static_cast<uint8_t>(pitch),
                    static_cast<uint8_t>(Scaled(velocity, 127)));
}

inline uint32_t DataWord(const Steinberg::Vst::DataEvent& data)
{
    if (data.size < kDataEventMinimumSize || data.bytes == nullptr)
        return kNoWord;
    const uint8_t* last3 = data.bytes + data.size - 3;
    return MidiWord(last3[0], last3[1], last3[2]);
}

// HostEventWord's word, or kNoWord for an event that gives none.
inline uint32_t HostEventWordOrNone(const Steinberg::Vst::Event& event)
{
    using Steinberg::Vst::Event;
    switch (event.type) {
    case Event::kNoteOnEvent:
        return NoteWord(kNoteOn, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity);
    case Event::kNoteOffEvent:
        return NoteWord(kNoteOff, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity);
    case Event::kDataEvent: return DataWord(event.data);
    default: return kNoWord;
    }
}

}  // namespace MidiWords

// The word for a host event, or nothing for an event that carries no MIDI message: note on and
// off (velocity 0..1 scaled to 0..127), and data events whose last three bytes are the message.
// Notes outside the 16 channels or the 128 pitches, and data events shorter than 4 bytes, give
// nothing.
inline std::optional<uint32_t> HostEventWord(const Steinberg::Vst::Event& event)
{
    const uint32_t word = MidiWords::HostEventWordOrNone(event);
    return word == MidiWords::kNoWord ? std::nullopt : std::optional<uint32_t>(word);
}
