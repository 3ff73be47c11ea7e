// The hook's process operation: the block's MIDI, then the block itself.
#include <algorithm>

#include "hook/plugin_hook.h"
#include "hook/process_record_builder.h"

using namespace qvcore;

namespace {

// Events taken from the queue per bulk dequeue: one pass over the queue's producers per chunk
// instead of one per event.
constexpr size_t kMidiDequeueChunk = 64;

}  // namespace

void PluginHook::enqueueHostMidiEvent(const HostMIDIEventInfo& event) { hostMidiQueue_.enqueue(event); }

void PluginHook::takeQueuedMidi(uint32_t lastOffset)
{
    HostMIDIEventInfo chunk[kMidiDequeueChunk];
    while (const size_t taken = hostMidiQueue_.try_dequeue_bulk(chunk, kMidiDequeueChunk)) {
        for (size_t i = 0; i < taken; ++i)
            addProcessingMidi(chunk[i].word, std::min(chunk[i].sampleOffset, lastOffset));
    }
}

void PluginHook::sendBlockMidi(const BlockSlice& slice, int32_t frameCount)
{
    size_t count = blockMidi_.size();
    if (count == 0)
        return;
    uint32_t* const words = blockMidi_.words();
    uint32_t* const offsets = blockMidi_.offsets();
    // A whole block's events are sent as they are: every offset is inside the block already.
    if (slice.firstFrame > 0 || !slice.last) {
        const uint32_t end = slice.firstFrame + static_cast<uint32_t>(frameCount);
        if (!slice.last) {
            // This slice's events to the front, keeping the order of every event in place, for
            // the later slices too.
            count = 0;
            for (size_t i = 0; i < blockMidi_.size(); ++i) {
                if (offsets[i] >= end)
                    continue;
                std::rotate(words + count, words + i, words + i + 1);
                std::rotate(offsets + count, offsets + i, offsets + i + 1);
                ++count;
            }
        }
        // Offsets become the slice's own and stay inside it.
        const uint32_t lastOffset = frameCount > 0 ? static_cast<uint32_t>(frameCount - 1) : 0;
        for (size_t i = 0; i < count; ++i)
            offsets[i] = std::min(offsets[i] > slice.firstFrame ? offsets[i] - slice.firstFrame : 0, lastOffset);
    }
    if (count > 0) {
        HostMidiEventsRecord record{};
        record.count = static_cast<int32_t>(count);
        record.words = words;
        record.offsets = offsets;
        callCore(CoreOpcode::HostMidiEvents, 0, &record);
    }
    blockMidi_.dropFront(count);
}

int32_t PluginHook::process(int32_t frameCount, float** mainChannels, float** extraOutputChannels,
                            float** auxChannels, uint32_t auxChannelCount, const BlockSlice& slice)
{
    // Events queued while earlier slices ran wait for the last, which takes whatever is left.
    if (slice.last)
        collectQueuedMidi(slice.firstFrame + static_cast<uint32_t>(std::max(frameCount, 1)) - 1);
    sendBlockMidi(slice, frameCount);

    ProcessBlockBuffers block;
    block.frameCount = frameCount;
    block.mainChannels = mainChannels;
    block.transport = transport_.get();
    block.extraOutputPairs = extraOutputChannels;
    block.extraOutputCount = auxiliaryOutputs_.size();
    block.sideChain = auxChannels;
    block.sideChainChannels = auxChannelCount;
    FillProcessRecord(block, auxiliaryInputs_.size(), monoAuxiliary_ != 0, processRecord_);
    return callCore(CoreOpcode::Process, 0, &processRecord_);
}
