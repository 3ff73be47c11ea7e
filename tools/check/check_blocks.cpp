/*
 * Builds the buffers and records for one block and sends them to a core instance. BlockChannels
 * lays out the channel memory, while ActiveInstance opens a session, sets the rate and format,
 * activates, and deactivates again when it goes. Its process call sends the block's MIDI first and
 * then the audio, both through records that live only for that call. The same transport record
 * serves every block of an instance.
 */
#include "check_blocks.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "guarded_memory.h"
#include "hook/process_record_builder.h"

using namespace qvcore;

namespace HostTool {

// The buffer sizes are computed from mainSlots and extraOutputs, so those two must stay declared
// ahead of the channels. With 2 main slots and 3 extra outputs the array has 2 + 2 * 3 = 8 slots.
// Bus counts are capped at kMaxProcessBuses.
BlockChannels::BlockChannels(const CoreDescription& product, int32_t channelFormat, int32_t frames)
    : mainSlots(MainChannelSlots(product.isInstrument(), channelFormat)),
      extraOutputs(std::min<size_t>(product.auxOutputCount(), kMaxProcessBuses)),
      channels(mainSlots + 2 * extraOutputs, frames),
      sideChain(kAuxiliaryInputChannels * std::min<size_t>(product.auxInputCount(), kMaxProcessBuses), frames)
{
    // An effect's extra output slots are null in the module: it has no buffers for them.
    if (!product.isInstrument())
        channels.leaveOut(mainSlots, 2 * extraOutputs);
}

ActiveInstance::ActiveInstance(const CoreConnection& core, const CoreDescription& product, float sampleRate,
                               int32_t channelFormat)
    : product_(product),
      session_(core, sampleRate, channelFormat),
      transportMemory_(sizeof(TransportRecord)),
      transport_(new (transportMemory_.data()) TransportRecord{})
{
    // Rate and format go before the activation. The core is activated whatever it answers, so a
    // caller that cares must look at formatAnswer() itself.
    SampleRateAndFormatRecord setup{sampleRate, channelFormat};
    formatAnswer_ = session_.call(CoreOpcode::SetSampleRateAndFormat, 1, &setup);
    transport_->tempo = 120.0;
    transport_->playState = kTransportPlaying;
    ActiveRecord active{1};
    session_.call(CoreOpcode::SetActive, 0, &active);
}

// The body runs before the members are destroyed, so the core is told to deactivate while its
// session is still open.
ActiveInstance::~ActiveInstance()
{
    ActiveRecord active{0};
    session_.call(CoreOpcode::SetActive, 0, &active);
}

void ActiveInstance::process(BlockChannels& block, int32_t frames, const std::vector<uint32_t>& midiWords,
                             const std::vector<uint32_t>& midiOffsets)
{
    process(block, frames, static_cast<uint32_t>(block.sideChain.channelCount()), false, midiWords, midiOffsets);
}

void ActiveInstance::process(BlockChannels& block, int32_t frames, uint32_t sideChainChannels, bool noSideChain,
                             const std::vector<uint32_t>& midiWords, const std::vector<uint32_t>& midiOffsets)
{
    // The words and offsets are copied to memory of exactly their size, so a core that reads one
    // entry too many hits the no-access page. The count comes from the words alone: midiOffsets
    // must be as long as midiWords.
    if (!midiWords.empty()) {
        GuardedMemory words(midiWords.size() * sizeof(uint32_t));
        GuardedMemory offsets(midiOffsets.size() * sizeof(uint32_t));
        std::memcpy(words.data(), midiWords.data(), words.size());
        std::memcpy(offsets.data(), midiOffsets.data(), offsets.size());
        GuardedMemory record(sizeof(HostMidiEventsRecord));
        auto* midi = new (record.data()) HostMidiEventsRecord{};
        midi->count = static_cast<int32_t>(midiWords.size());
        midi->words = reinterpret_cast<const uint32_t*>(words.data());
        midi->offsets = reinterpret_cast<const uint32_t*>(offsets.data());
        session_.call(CoreOpcode::HostMidiEvents, 0, midi);
    }
    ProcessBlockBuffers buffers;
    buffers.frameCount = frames;
    buffers.mainChannels = block.channels.pointers();
    buffers.transport = transport_;
    // The extra outputs inside the one array, at index c + 2i, as the module passes them.
    buffers.extraOutputPairs = block.channels.pointers() + block.mainSlots;
    buffers.extraOutputCount = block.extraOutputs;
    const bool sideChained = !noSideChain && block.sideChain.channelCount() > 0;
    // A narrower bus than the side-chain's is an array of its own that ends at a no-access page.
    GuardedMemory narrower(sideChainChannels * sizeof(float*));
    float** sideChain = block.sideChain.pointers();
    if (sideChained && sideChainChannels < block.sideChain.channelCount()) {
        // Copies the channel pointers, not the samples: the narrower bus still points at the
        // block's own side-chain buffers.
        std::memcpy(narrower.data(), sideChain, narrower.size());
        sideChain = reinterpret_cast<float**>(narrower.data());
    }
    // The pointer and the count are dropped together, so a block without a side-chain never
    // carries a count with a null array.
    buffers.sideChain = sideChained ? sideChain : nullptr;
    buffers.sideChainChannels = sideChained ? sideChainChannels : 0;
    GuardedMemory record(sizeof(ProcessRecord));
    auto* processRecord = new (record.data())
        ProcessRecord(BuildProcessRecord(buffers, product_.auxInputCount(), product_.auxInputsAsOneChannel()));
    session_.call(CoreOpcode::Process, 0, processRecord);
}

// Each word packs status, two data bytes and a zero from the top byte down: 0x90246400 is a note
// on for key 0x24 (36) at velocity 0x64 (100). Every key started in block 1 is released in block
// 3, and the bend 0xE0004000 is the centre position.
std::vector<uint32_t> MidiForBlock(size_t block)
{
    switch (block) {
    case 1: return {0x90246400u, 0x90266400u, 0x902A6400u, 0x903C6400u, 0xB0014000u};
    case 3: return {0xE0004000u, 0x80240000u, 0x80260000u, 0x802A0000u, 0x803C0000u};
    default: return {};
    }
}

}  // namespace HostTool
