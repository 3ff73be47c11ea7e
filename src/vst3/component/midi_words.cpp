/*
 * Chooses the MIDI message by proxy number and scales the value to the seven or fourteen bits it
 * carries.
 */
#include "vst3/component/midi_words.h"

#include "vst3/component/controller_proxy.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;

uint32_t FourteenBitWord(uint8_t status, double normalized)
{
    const int32_t value = MidiWords::Scaled(normalized, 16383);
    // For 0.5 the value is 8191 (0x1FFF), sent as low byte 0x7F and then high byte 0x3F.
    return MidiWord(status, value & 0x7F, (value >> 7) & 0x7F);
}

}  // namespace

uint32_t ControllerProxyWord(uint32_t proxy, double normalized)
{
    if (proxy < kChannelPressureProxy) {
        return MidiWord(kControlChange, static_cast<uint8_t>(proxy), static_cast<uint8_t>(MidiWords::Scaled(normalized, 127)));
    }
    if (proxy == kChannelPressureProxy) {
        return FourteenBitWord(kChannelPressure, normalized);
    }
    if (proxy == kPitchBendProxy) {
        return FourteenBitWord(kPitchBend, normalized);
    }
    return 0;
}
