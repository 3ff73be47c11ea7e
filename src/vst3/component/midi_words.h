#pragma once
// Packing of MIDI messages into MIDI words: status byte in bits 31-24, first data byte in 23-16,
// second data byte in 15-8, bits 7-0 zero.
#include <cstdint>
#include <optional>

#include "pluginterfaces/vst/ivstevents.h"

uint32_t MidiWord(uint8_t status, uint8_t first, uint8_t second);

// The message on channel 0 for MIDI controller proxy n set to the normalized value: control
// change n for n up to 127, channel pressure for 128, pitch bend for 129 (both 14-bit, low seven
// bits first); 0 for any other n. Values outside 0..1 count as the nearer end.
uint32_t ControllerProxyWord(uint32_t proxy, double normalized);

// The word for a host event, or nothing for an event that carries no MIDI message: note on and
// off (velocity 0..1 scaled to 0..127), and data events whose last three bytes are the message.
// Notes outside the 16 channels or the 128 pitches, and data events shorter than 4 bytes, give
// nothing.
std::optional<uint32_t> HostEventWord(const Steinberg::Vst::Event& event);
