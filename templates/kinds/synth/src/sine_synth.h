#pragma once
// An instrument: sine voices from MIDI on the main stereo output.
#include "product_core.h"
#include "sine_voices.h"

class SineSynth final : public ProductCore {
public:
    explicit SineSynth(const qvcore::OpenInstanceRecord& open);

private:
    void hostMidiEvents(const qvcore::HostMidiEventsRecord& events) override;
    int32_t process(const qvcore::ProcessRecord& block) override;

    SineVoices voices_;
};
