#include "hook/process_record_builder.h"

#include <algorithm>

#include "qvcore/channel_count.h"

using namespace qvcore;

namespace {

// The channels of one input the core can read: those the host passed, up to the first it left
// without a buffer, never more than the input's width.
int32_t ReadableChannels(float* const* channels, uint32_t available)
{
    const uint32_t width = std::min(available, kAuxiliaryInputChannels);
    uint32_t readable = 0;
    while (readable < width && channels[readable])
        ++readable;
    return static_cast<int32_t>(readable);
}

}  // namespace

size_t MainChannelSlots(bool instrument, int32_t channelFormat)
{
    return instrument ? 2 : ChannelCount(channelFormat);
}

ProcessRecord BuildProcessRecord(const ProcessBlockBuffers& block, size_t auxInputCount, bool auxInputsAsOneChannel)
{
    ProcessRecord record{};
    record.frameCount = block.frameCount;
    record.channels = block.mainChannels;
    record.transport = block.transport;

    // The record carries at most kMaxProcessBuses of each kind; a core describing more gets the
    // first ones rather than a record written out of bounds.
    if (block.extraOutputPairs) {
        const size_t extraOutputs = std::min(block.extraOutputCount, kMaxProcessBuses);
        record.extraOutputCount = static_cast<int32_t>(extraOutputs);
        for (size_t i = 0; i < extraOutputs; ++i)
            record.extraOutputs[i] = block.extraOutputPairs + 2 * i;
    }

    if (block.sideChain) {
        const size_t auxInputs = std::min(auxInputCount, kMaxProcessBuses);
        record.auxInputCount = static_cast<int32_t>(auxInputs);
        // Inputs past the channels the host gave stay absent instead of being read from beyond
        // its array.
        for (size_t i = 0; i < auxInputs; ++i) {
            const uint32_t first = static_cast<uint32_t>(i) * kAuxiliaryInputChannels;
            if (first >= block.sideChainChannels)
                break;
            const int32_t readable = ReadableChannels(block.sideChain + first, block.sideChainChannels - first);
            if (readable == 0)
                continue;
            record.auxInputs[i] = block.sideChain + first;
            record.auxInputChannels[i] = auxInputsAsOneChannel ? 1 : readable;
        }
    }
    return record;
}
