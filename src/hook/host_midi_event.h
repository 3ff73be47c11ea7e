#pragma once
// One entry of the hook's host MIDI queue: a packed MIDI word and where in the block it falls.
#include <cstddef>
#include <cstdint>

#include "qvcore/plain_record.h"

struct HostMIDIEventInfo {
    uint32_t word;          // status in bits 31-24, data bytes in 23-16 and 15-8, bits 7-0 zero
    uint32_t sampleOffset;  // within the block
};
static_assert(offsetof(HostMIDIEventInfo, word) == 0);
static_assert(offsetof(HostMIDIEventInfo, sampleOffset) == 4);
static_assert(sizeof(HostMIDIEventInfo) == 8);
static_assert(qvcore::kIsPlainRecord<HostMIDIEventInfo>);
