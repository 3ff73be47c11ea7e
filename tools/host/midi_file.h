#pragma once
// Reads standard MIDI files of format 0 and 1: channel messages of every track with running
// status, timed through the tempo map (tempo meta events of any track) or an SMPTE time base.
// System exclusive and other meta events are skipped.
#include <cstdint>
#include <vector>

#include "midi_message.h"
#include "parsed.h"

namespace HostTool {

// Messages in time order; messages at one time keep their file order (tracks in file order).
Parsed<std::vector<MidiMessage>> ReadMidiFile(const std::vector<uint8_t>& bytes);

}  // namespace HostTool
