#pragma once
// Blocks handed to a core as the module hands them: one channel-pointer array with the main
// channels and then two slots per extra output (pointing at buffers for an instrument, null for an
// effect), the side-chain buses' channels one bus after the other, the record built by the
// module's own builder. Every array, buffer and record ends at a no-access page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core_session.h"
#include "guarded_channels.h"
#include "guarded_memory.h"
#include "qvcore/core_description.h"
#include "qvcore/process_records.h"

namespace HostTool {

// A block's channels for the product in a channel format.
struct BlockChannels {
    BlockChannels(const qvcore::CoreDescription& product, int32_t channelFormat, int32_t frames);

    size_t mainSlots;
    size_t extraOutputs;  // pairs after the main slots
    GuardedChannels channels;
    GuardedChannels sideChain;  // two channels per side-chain bus
};

// An instance opened at a sample rate and format and made active, closed when it goes.
class ActiveInstance {
public:
    ActiveInstance(const CoreConnection& core, const qvcore::CoreDescription& product, float sampleRate,
                   int32_t channelFormat);
    ~ActiveInstance();
    ActiveInstance(const ActiveInstance&) = delete;
    ActiveInstance& operator=(const ActiveInstance&) = delete;

    // The core's answer to the sample rate and format.
    int32_t formatAnswer() const { return formatAnswer_; }
    const CoreInstanceSession& session() const { return session_; }

    // The block's MIDI first (when there is any), then the block. With sideChainChannels below the
    // side-chain's width, only that many of its pointers are passed (a host's narrower bus); with
    // noSideChain, none at all (a host without the bus).
    void process(BlockChannels& block, int32_t frames, const std::vector<uint32_t>& midiWords = {},
                 const std::vector<uint32_t>& midiOffsets = {});
    void process(BlockChannels& block, int32_t frames, uint32_t sideChainChannels, bool noSideChain,
                 const std::vector<uint32_t>& midiWords = {}, const std::vector<uint32_t>& midiOffsets = {});

private:
    const qvcore::CoreDescription& product_;
    CoreInstanceSession session_;
    int32_t formatAnswer_;
    GuardedMemory transportMemory_;
    qvcore::TransportRecord* transport_;
};

// The MIDI of the usual blocks: notes on in the second, a controller there too, a pitch bend and
// the notes off in the fourth. The notes are a drum kit's kick, snare and closed hi-hat and the
// middle C, so that an instrument of either kind sounds.
std::vector<uint32_t> MidiForBlock(size_t block);

}  // namespace HostTool
