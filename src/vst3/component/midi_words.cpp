#include "vst3/component/midi_words.h"

#include <cmath>

#include "vst3/component/controller_proxy.h"

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint32_t kDataEventMinimumSize = 4;

// value × scale, truncated, in the value's own precision; out-of-range and NaN values are first
// brought into 0..1 so that the conversion to an integer stays defined.
template <typename Real>
int32_t Scaled(Real normalized, int32_t scale)
{
    const Real clamped = std::isnan(normalized) ? Real(0) : std::fmin(std::fmax(normalized, Real(0)), Real(1));
    return static_cast<int32_t>(clamped * static_cast<Real>(scale));
}

uint32_t FourteenBitWord(uint8_t status, double normalized)
{
    const int32_t value = Scaled(normalized, 16383);
    return MidiWord(status, value & 0x7F, (value >> 7) & 0x7F);
}

std::optional<uint32_t> NoteWord(uint8_t status, Steinberg::int16 channel, Steinberg::int16 pitch, float velocity)
{
    // A channel or pitch beyond MIDI's would spill into the status byte or make a data byte
    // look like a status byte.
    if (channel < 0 || channel > 15 || pitch < 0 || pitch > 127) {
        return std::nullopt;
    }
    return MidiWord(status | static_cast<uint8_t>(channel), static_cast<uint8_t>(pitch),
                    static_cast<uint8_t>(Scaled(velocity, 127)));
}

std::optional<uint32_t> DataWord(const Steinberg::Vst::DataEvent& data)
{
    if (data.size < kDataEventMinimumSize || data.bytes == nullptr) {
        return std::nullopt;
    }
    const uint8_t* last3 = data.bytes + data.size - 3;
    return MidiWord(last3[0], last3[1], last3[2]);
}

}  // namespace

uint32_t MidiWord(uint8_t status, uint8_t first, uint8_t second)
{
    return uint32_t{status} << 24 | uint32_t{first} << 16 | uint32_t{second} << 8;
}

uint32_t ControllerProxyWord(uint32_t proxy, double normalized)
{
    if (proxy < kChannelPressureProxy) {
        return MidiWord(kControlChange, static_cast<uint8_t>(proxy), static_cast<uint8_t>(Scaled(normalized, 127)));
    }
    if (proxy == kChannelPressureProxy) {
        return FourteenBitWord(kChannelPressure, normalized);
    }
    if (proxy == kPitchBendProxy) {
        return FourteenBitWord(kPitchBend, normalized);
    }
    return 0;
}

std::optional<uint32_t> HostEventWord(const Steinberg::Vst::Event& event)
{
    using Steinberg::Vst::Event;
    switch (event.type) {
    case Event::kNoteOnEvent:
        return NoteWord(kNoteOn, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity);
    case Event::kNoteOffEvent:
        return NoteWord(kNoteOff, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity);
    case Event::kDataEvent: return DataWord(event.data);
    default: return std::nullopt;
    }
}
