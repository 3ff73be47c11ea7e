#pragma once
// A channel message of the MIDI byte protocol at a time in seconds.
#include <cstdint>

namespace HostTool {

struct MidiMessage {
    double seconds = 0;
    uint8_t status = 0;  // 0x80..0xEF
    uint8_t data1 = 0;
    uint8_t data2 = 0;  // 0 for messages with one data byte

    uint8_t kind() const { return status & 0xF0; }
    uint8_t channel() const { return status & 0x0F; }
};

}  // namespace HostTool
