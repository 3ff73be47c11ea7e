// The hook's process operation: the block's MIDI, then the block itself.
#include <algorithm>

#include "qvcore/channel_count.h"
#include "hook/plugin_hook.h"

using namespace qvcore;

namespace {

// Events taken from the queue per bulk dequeue: one pass over the queue's producers per chunk
// instead of one per event.
constexpr size_t kMidiDequeueChunk = 64;

}  // namespace

void PluginHook::enqueueHostMidiEvent(const HostMIDIEventInfo& event) { hostMidiQueue_.enqueue(event); }

void PluginHook::collectQueuedMidi()
{
    HostMIDIEventInfo chunk[kMidiDequeueChunk];
    while (const size_t taken = hostMidiQueue_.try_dequeue_bulk(chunk, kMidiDequeueChunk)) {
        for (size_t i = 0; i < taken; ++i)
            addProcessingMidi(chunk[i].word, chunk[i].sampleOffset);
    }
}

void PluginHook::sendBlockMidi()
{
    if (!midiWords_.empty() && midiWords_.size() == midiOffsets_.size()) {
        HostMidiEventsRecord record{};
        record.count = static_cast<int32_t>(midiWords_.size());
        record.words = midiWords_.data();
        record.offsets = midiOffsets_.data();
        callCore(CoreOpcode::HostMidiEvents, 0, &record);
    }
    midiWords_.clear();
    midiOffsets_.clear();
}

int32_t PluginHook::process(int32_t frameCount, float** mainChannels, float** extraOutputChannels,
                            float** auxChannels, uint32_t auxChannelCount)
{
    collectQueuedMidi();
    sendBlockMidi();

    ProcessRecord record{};
    record.frameCount = frameCount;
    record.channels = mainChannels;
    record.transport = transport_.get();

    // The record carries at most kMaxProcessBuses of each kind; a core describing more gets the
    // first ones rather than a record written out of bounds. The extra outputs come from the
    // caller's own pairs: placed after the main channels they would depend on the channel format
    // and could lie beyond the host's array.
    if (extraOutputChannels) {
        const size_t extraOutputs = std::min(auxiliaryOutputs_.size(), kMaxProcessBuses);
        record.extraOutputCount = static_cast<int32_t>(extraOutputs);
        for (size_t i = 0; i < extraOutputs; ++i)
            record.extraOutputs[i] = extraOutputChannels + 2 * i;
    }

    if (auxChannels) {
        const size_t auxInputs = std::min(auxiliaryInputs_.size(), kMaxProcessBuses);
        record.auxInputCount = static_cast<int32_t>(auxInputs);
        // Walk the host's array by each input's width; inputs past the channels the host gave
        // stay absent instead of being read from beyond its array.
        uint32_t k = 0;
        for (size_t i = 0; i < auxInputs; ++i) {
            const uint32_t width = ChannelCount(auxiliaryInputs_[i].channelFormat);
            if (k < auxChannelCount && auxChannels[k]) {
                record.auxInputs[i] = auxChannels + k;
                record.auxInputChannels[i] = monoAuxiliary_ ? 1 : static_cast<int32_t>(width);
            }
            k += width;
        }
    }
    return callCore(CoreOpcode::Process, 0, &record);
}
