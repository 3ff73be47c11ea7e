#pragma once
// An instrument with two auxiliary stereo outputs: sine voices from MIDI, all of them on the main
// output, the notes below the split key alone on "Aux 1" and the others on "Aux 2".
#include "product_core.h"
#include "sine_voices.h"

class SplitSynth final : public ProductCore {
public:
    explicit SplitSynth(const qvcore::OpenInstanceRecord& open);

private:
    void hostMidiEvents(const qvcore::HostMidiEventsRecord& events) override;
    int32_t process(const qvcore::ProcessRecord& block) override;

    SineVoices voices_;
};
