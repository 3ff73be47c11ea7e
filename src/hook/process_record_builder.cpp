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

void FillProcessRecord(const ProcessBlockBuffers& block, size_t auxInputCount, bool auxInputsAsOneChannel,
                       ProcessRecord& record)
{
    record.frameCount = block.frameCount;
    record.channels = block.mainChannels;
    record.transport = block.transport;

    // The record carries at most kMaxProcessBuses of each kind; a core describing more gets the
    // first ones rather than a record written out of bounds. Every entry below the counts is
    // written, present or not; the ones above them are never touched.
    const size_t extraOutputs = std::min(block.extraOutputCount, kMaxProcessBuses);
    record.extraOutputCount = block.extraOutputPairs ? static_cast<int32_t>(extraOutputs) : 0;
    for (size_t i = 0; i < extraOutputs; ++i)
        record.extraOutputs[i] = block.extraOutputPairs ? block.extraOutputPairs + 2 * i : nullptr;

    const size_t auxInputs = std::min(auxInputCount, kMaxProcessBuses);
    record.auxInputCount = block.sideChain ? static_cast<int32_t>(auxInputs) : 0;
    // Inputs past the channels the host gave stay absent instead of being read from beyond its
    // array.
    for (size_t i = 0; i < auxInputs; ++i) {
        const uint32_t first = static_cast<uint32_t>(i) * kAuxiliaryInputChannels;
        const int32_t readable = block.sideChain && first < block.sideChainChannels
                                     ? ReadableChannels(block.sideChain + first, block.sideChainChannels - first)
                                     : 0;
        record.auxInputs[i] = readable > 0 ? block.sideChain + first : nullptr;
        record.auxInputChannels[i] = readable > 0 ? (auxInputsAsOneChannel ? 1 : readable) : 0;
    }
}

ProcessRecord BuildProcessRecord(const ProcessBlockBuffers& block, size_t auxInputCount, bool auxInputsAsOneChannel)
{
    ProcessRecord record{};
    FillProcessRecord(block, auxInputCount, auxInputsAsOneChannel, record);
    return record;
}
