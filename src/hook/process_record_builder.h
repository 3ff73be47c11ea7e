#pragma once
// The core's process record built from a block's channel arrays. The module and the core checker
// both build it here, so a core that passes the checker is called exactly as a host's block calls
// it.
#include <cstddef>
#include <cstdint>

#include "qvcore/process_records.h"

// Channels of each auxiliary input the core describes: every one is a stereo bus.
inline constexpr uint32_t kAuxiliaryInputChannels = 2;

// Channel pointer slots in front of the extra outputs: an instrument's main output is always a
// pair (a mono bus is paired with a spare of the module's own), an effect's main bus carries the
// layout's channel count.
size_t MainChannelSlots(bool instrument, int32_t channelFormat);

struct ProcessBlockBuffers {
    int32_t frameCount = 0;
    float** mainChannels = nullptr;
    qvcore::TransportRecord* transport = nullptr;
    // Two channel pointers per extra output, in an array of their own (null: no extra outputs).
    float** extraOutputPairs = nullptr;
    size_t extraOutputCount = 0;
    // The side-chain bus as passed on: sideChainChannels channel pointers (null: none).
    float** sideChain = nullptr;
    uint32_t sideChainChannels = 0;
};

// auxInputCount inputs are read one after the other from the side-chain; each is given as many
// channels as it has readable there, or one when the core takes its inputs as one channel.
qvcore::ProcessRecord BuildProcessRecord(const ProcessBlockBuffers& block, size_t auxInputCount, bool auxInputsAsOneChannel);
// The same into a record that is kept from block to block with the same counts: only the entries
// below the counts are written, so the others stay as they were (zero from its construction).
void FillProcessRecord(const ProcessBlockBuffers& block, size_t auxInputCount, bool auxInputsAsOneChannel,
                       qvcore::ProcessRecord& record);
