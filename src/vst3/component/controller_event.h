#pragma once
// A MIDI message made from a host change of a MIDI controller proxy parameter, waiting for the
// next process block.
#include <cstddef>
#include <cstdint>

#include "qvcore/plain_record.h"

struct ControllerEvent {
    uint32_t word;         // packed MIDI word
    int32_t sampleOffset;  // always 0: the change applies from the block's start
};
static_assert(offsetof(ControllerEvent, word) == 0);
static_assert(offsetof(ControllerEvent, sampleOffset) == 4);
static_assert(sizeof(ControllerEvent) == 8);
static_assert(qvcore::kIsPlainRecord<ControllerEvent>);
