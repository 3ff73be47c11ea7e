#pragma once
// A stereo effect with MIDI input: the signal passes while a note is held, and falls to the floor
// level when the last note is let go.
#include <array>
#include <cstdint>

#include "product_core.h"

class NoteGate final : public ProductCore {
public:
    explicit NoteGate(const qvcore::OpenInstanceRecord& open);

private:
    void hostMidiEvents(const qvcore::HostMidiEventsRecord& events) override;
    int32_t process(const qvcore::ProcessRecord& block) override;

    // The block's note ons (+1) and offs (-1) at their frames; more than fit are dropped.
    struct Change {
        uint32_t frame;
        int32_t held;
    };
    std::array<Change, 256> changes_{};
    size_t changeCount_ = 0;
    int32_t notesHeld_ = 0;
    float gain_ = 0;  // moving towards 1 (open) or the floor (closed)
};
