/*
 * Opens and closes a stereo signal by counting held notes. hostMidiEvents turns the block's note
 * ons and offs into steps of +1 and -1, and process applies each at its frame, steering the gain
 * towards 1 or the floor. Count and gain last from block to block, while the list of steps serves
 * a single block.
 */
#include "note_gate.h"

#include <iterator>

#include "midi_words.h"

using namespace qvcore;

namespace {

enum Parameter : int32_t { kFloor, kAttack, kRelease };

const ParameterDefinition kParameters[] = {
    {.name = "Floor", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = -60.0f,
     .maximum = 0.0f, .defaultValue = -60.0f, .minusInfinityAtBottom = true, .curve = kCurveLinear},
    {.name = "Attack", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 0.1f,
     .maximum = 100.0f, .defaultValue = 2.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
    {.name = "Release", .unit = "ms", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = 1.0f,
     .maximum = 2000.0f, .defaultValue = 20.0f, .minusInfinityAtBottom = false, .curve = kCurveLinear},
};

}  // namespace

std::unique_ptr<CoreInstance> OpenProductInstance(const OpenInstanceRecord& open)
{
    return std::make_unique<NoteGate>(open);
}

NoteGate::NoteGate(const OpenInstanceRecord& open)
    : ProductCore(open, kParameters, static_cast<int32_t>(std::size(kParameters)))
{
}

// The block's MIDI comes before the block, in the host's order, each event at its frame.
void NoteGate::hostMidiEvents(const HostMidiEventsRecord& events)
{
    changeCount_ = 0;
    for (int32_t i = 0; i < events.count && changeCount_ < changes_.size(); ++i) {
        if (IsNoteOn(events.words[i]))
            changes_[changeCount_++] = Change{events.offsets[i], +1};
        else if (IsNoteOff(events.words[i]))
            changes_[changeCount_++] = Change{events.offsets[i], -1};
    }
}

int32_t NoteGate::process(const ProcessRecord& block)
{
    // At its minimum of -60 dB the floor is exactly 0, not 0.001, so the closed gate heads for
    // full silence.
    const float floor = gainOf(kFloor);
    const float attack = smoothingOf(kAttack);
    const float release = smoothingOf(kRelease);
    size_t next = 0;
    for (int32_t frame = 0; frame < block.frameCount; ++frame) {
        // All changes due by this frame are applied before its gain is worked out, so an off and
        // an on at the same frame keep the gate open. The count stops at 0: a stray note off
        // cannot cancel the next note on.
        for (; next < changeCount_ && changes_[next].frame <= static_cast<uint32_t>(frame); ++next)
            notesHeld_ = notesHeld_ + changes_[next].held > 0 ? notesHeld_ + changes_[next].held : 0;
        const bool open = notesHeld_ > 0;
        gain_ += ((open ? 1.0f : floor) - gain_) * (open ? attack : release);
        block.channels[0][frame] *= gain_;
        block.channels[1][frame] *= gain_;
    }
    // Changes placed past the last frame still count; a note off lost here would leave the gate
    // open.
    for (; next < changeCount_; ++next)
        notesHeld_ = notesHeld_ + changes_[next].held > 0 ? notesHeld_ + changes_[next].held : 0;
    // Emptied so that these changes cannot be applied again in a later block.
    changeCount_ = 0;
    return 0;
}
