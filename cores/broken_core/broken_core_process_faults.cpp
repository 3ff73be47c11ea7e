/*
 * Supplies two small cores, a tone instrument and a ducker, whose callbacks branch on the fault
 * given at construction. IsProcessFault tells which faults belong here, DescribeProcessFault
 * writes their buses and layouts over a description, and MakeProcessFaultCore opens the matching
 * core. The last two both ask IsInstrumentFault for the kind, so that the buses described fit the
 * core opened. Notes, phase and envelope live in the instance and carry over from block to block.
 */
#include "broken_core_process_faults.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "qvcore/channel_count.h"

using namespace qvcore;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kReleaseSeconds = 0.3f;
constexpr float kAssumedRate = 44100.0f;
constexpr uint32_t kKickNote = 36;

// A fault not named here gets the ducker, so a new instrument fault has to be added both here and
// in IsProcessFault.
bool IsInstrumentFault(Fault fault)
{
    return fault == Fault::ReadsAuxThroughChannels || fault == Fault::SilentWithoutNotes ||
           fault == Fault::UnwrittenMainOutput;
}

// A tone while a note is held, on the main pair and on the auxiliary pair.
class ToneInstrument final : public CoreInstance {
public:
    ToneInstrument(Fault fault, const OpenInstanceRecord& open) : CoreInstance(open), fault_(fault) {}

private:
    void hostMidiEvents(const HostMidiEventsRecord& events) override
    {
        // The word 0x90246400 gives status 0x90, note 36 and velocity 100. The mask drops the
        // channel, so notes of every channel count alike.
        for (int32_t i = 0; i < events.count; ++i) {
            const uint32_t status = events.words[i] >> 24 & 0xF0u;
            const uint32_t note = events.words[i] >> 16 & 0x7Fu;
            const uint32_t velocity = events.words[i] >> 8 & 0x7Fu;
            // The quiet one is a kick drum: it sounds for its note alone.
            if (fault_ == Fault::SilentWithoutNotes && note != kKickNote)
                continue;
            // A note-on of velocity 0 is a note-off in MIDI, so it falls through to the second
            // branch. One flag stands for all notes.
            if (status == 0x90 && velocity > 0)
                held_ = true;
            else if (status == 0x80 || status == 0x90)
                held_ = false;
        }
    }
    int32_t process(const ProcessRecord& block) override
    {
        // With no note held, the other instrument faults go on below and write zeros, the phase
        // still advancing.
        if (!held_) {
            // The module clears the outputs: a silent block needs no writing.
            if (fault_ == Fault::SilentWithoutNotes)
                return 0;
        }
        // The write loop skips null entries. That keeps channel 1 unwritten under
        // UnwrittenMainOutput, and leaves the last two out when the host gives no extra output.
        float* outputs[4] = {block.channels[0], fault_ == Fault::UnwrittenMainOutput ? nullptr : block.channels[1],
                             nullptr, nullptr};
        // The extra output's pair read where the record's contract puts it: in the channel array,
        // right after the main pair.
        if (block.extraOutputCount > 0) {
            outputs[2] = fault_ == Fault::ReadsAuxThroughChannels ? block.channels[2] : block.extraOutputs[0][0];
            outputs[3] = fault_ == Fault::ReadsAuxThroughChannels ? block.channels[3] : block.extraOutputs[0][1];
        }
        // Radians per sample of a 440 Hz sine: about 0.0627 at 44100 Hz.
        const float step = 2.0f * kPi * 440.0f / sampleRate();
        for (int32_t frame = 0; frame < block.frameCount; ++frame) {
            const float sample = held_ ? 0.25f * std::sin(phase_) : 0.0f;
            // Wrapping at a full turn keeps the phase small, so that float precision does not wear
            // away as the tone runs on.
            phase_ = std::fmod(phase_ + step, 2.0f * kPi);
            for (float* output : outputs)
                if (output)
                    output[frame] = sample;
        }
        return 0;
    }

    Fault fault_;
    bool held_ = false;
    float phase_ = 0.0f;
};

// A ducker: the main input's gain falls with the level of the side-chain key, and comes back
// over kReleaseSeconds.
class KeyedDucker final : public CoreInstance {
public:
    KeyedDucker(Fault fault, const OpenInstanceRecord& open) : CoreInstance(open), fault_(fault) {}

private:
    // The largest absolute sample of the side-chain at this frame. With nothing to read it is 0,
    // and the envelope can then only fall.
    float keyAt(const ProcessRecord& block, int32_t frame)
    {
        float key = 0.0f;
        // Two is the most side-chain buses DescribeProcessFault declares; TrustsAuxInputCount
        // takes the host's count as it stands.
        const int32_t buses = fault_ == Fault::TrustsAuxInputCount ? block.auxInputCount
                                                                   : std::min<int32_t>(block.auxInputCount, 2);
        for (int32_t bus = 0; bus < buses; ++bus) {
            float* const* channels = block.auxInputs[bus];
            // Bus 1 is read ahead of the null test below, and only its first channel counts
            // towards the key.
            if (fault_ == Fault::SecondSideChainUnchecked && bus == 1) {
                key = std::max(key, std::abs(channels[0][frame]));
                continue;
            }
            // A null bus adds nothing to the key. TrustsAuxInputCount goes past this test, so it
            // shows once a host counts a bus and passes null for it.
            if (!channels && fault_ != Fault::TrustsAuxInputCount)
                continue;
            const bool twoAssumed = fault_ == Fault::MonoSideChainReadAsStereo || fault_ == Fault::TrustsAuxInputCount;
            // With a mono key the host reports 1 channel; the two faults above still go on to
            // channels[1].
            const int32_t readable = twoAssumed ? 2 : block.auxInputChannels[bus];
            for (int32_t channel = 0; channel < readable; ++channel)
                key = std::max(key, std::abs(channels[channel][frame]));
        }
        return key;
    }
    int32_t process(const ProcessRecord& block) override
    {
        // Blocks of other lengths are processed as usual. Sleeping in the loop keeps the stuck
        // thread from loading a processor.
        if (fault_ == Fault::HangsInProcess && block.frameCount == 37)
            for (;;)
                Sleep(1000);
        // The vector is never cleared, so it grows for the life of the instance, and push_back
        // goes to the heap whenever its capacity is used up.
        if (fault_ == Fault::AllocatesInProcess)
            history_.push_back(block.frameCount);
        if (fault_ == Fault::OverflowsTheStack)
            return scratchOnTheStack(block);
        // The pointer of the last block, read in this one: gone once the host moved its buffers.
        if (fault_ == Fault::KeepsSideChainPointer && keptKey_)
            envelope_ = std::max(envelope_, std::abs(keptKey_[0]));
        // On a 96000 Hz host the assumed rate shortens the release from 0.3 s to about 0.14 s.
        const float rate = fault_ == Fault::AssumesRate44100 ? kAssumedRate : sampleRate();
        // The envelope's factor per sample: at 48000 Hz exp(-1/14400), which leaves about 37% of
        // it after 0.3 s.
        const float release = std::exp(-1.0f / (kReleaseSeconds * rate));
        const uint32_t channels = ChannelCount(channelFormat());
        for (int32_t frame = 0; frame < block.frameCount; ++frame) {
            // The envelope rises to the key at once and falls by the release factor. At 0.25 the
            // gain is 0.75; the clamp at 1 keeps a louder key from turning the gain negative.
            envelope_ = std::max(keyAt(block, frame), envelope_ * release);
            const float gain = 1.0f - std::min(envelope_, 1.0f);
            for (uint32_t channel = 0; channel < channels; ++channel)
                block.channels[channel][frame] *= gain;
        }
        // Taken after the loop, so the next block meets a pointer from this one. Without a
        // side-chain it becomes null and the next block skips the read.
        if (fault_ == Fault::KeepsSideChainPointer)
            keptKey_ = block.auxInputCount > 0 && block.auxInputs[0] ? block.auxInputs[0][0] : nullptr;
        return 0;
    }
    // 16 MB of scratch on the stack, more than any thread has.
    int32_t scratchOnTheStack(const ProcessRecord& block)
    {
        // Volatile, so that the writes are really made and the array cannot be optimized away.
        volatile float scratch[1 << 22];
        // 1024 floats are 4096 bytes, so there is one write in each 4 KB page across the whole
        // array.
        for (size_t i = 0; i < std::size(scratch); i += 1024)
            scratch[i] = static_cast<float>(block.frameCount);
        return static_cast<int32_t>(scratch[0]) > 0 ? 0 : 0;
    }
    int32_t latencySamples() const override
    {
        // The volatile read has to be carried out, so the fault happens here.
        if (fault_ == Fault::FaultsInGetLatency)
            return *static_cast<volatile int32_t*>(nullptr);
        return 0;
    }

    Fault fault_;
    float envelope_ = 0.0f;
    const float* keptKey_ = nullptr;
    std::vector<int32_t> history_;
};

}  // namespace

bool IsProcessFault(Fault fault)
{
    switch (fault) {
    case Fault::ReadsAuxThroughChannels:
    case Fault::SilentWithoutNotes:
    case Fault::UnwrittenMainOutput:
    case Fault::MonoSideChainReadAsStereo:
    case Fault::TrustsAuxInputCount:
    case Fault::SecondSideChainUnchecked:
    case Fault::KeepsSideChainPointer:
    case Fault::AllocatesInProcess:
    case Fault::AssumesRate44100:
    case Fault::HangsInProcess:
    case Fault::FaultsInGetLatency:
    case Fault::OverflowsTheStack:
        return true;
    default:
        return false;
    }
}

void DescribeProcessFault(Fault fault, CoreDescription& description)
{
    // Comes before the IsProcessFault test, which does not list this fault and would return first.
    if (fault == Fault::CrashesWhenDescribed) {
        volatile int32_t* nowhere = nullptr;
        *nowhere = 1;
    }
    if (!IsProcessFault(fault))
        return;
    // No parameters and no state: these cores fail only where their fault is.
    description.setInt32(DescriptionField::SeparateController, 0);
    if (IsInstrumentFault(fault)) {
        description.setInt32(DescriptionField::Instrument, 1);
        // ToneInstrument takes channels[1] without asking for the channel format, so mono is not
        // offered.
        description.setInt32(DescriptionField::MonoLayout, 0);
        description.setUint32(DescriptionField::AuxOutputCount, 1);
        return;
    }
    // One layout: a block that never returns costs the time limit once.
    description.setInt32(DescriptionField::MonoLayout, 0);
    // SecondSideChainUnchecked needs a second bus declared before its branch for bus 1 can run.
    description.setUint32(DescriptionField::AuxInputCount, fault == Fault::SecondSideChainUnchecked ? 2 : 1);
}

std::unique_ptr<CoreInstance> MakeProcessFaultCore(Fault fault, const OpenInstanceRecord& open)
{
    if (IsInstrumentFault(fault))
        return std::make_unique<ToneInstrument>(fault, open);
    return std::make_unique<KeyedDucker>(fault, open);
}
