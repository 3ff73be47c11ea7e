#pragma once
// The demo synth: eight voices played by the block's MIDI, with pitch bend (two semitones either
// way), the mod wheel as vibrato depth, channel volume and the sustain pedal. The main output
// carries the oscillators; the auxiliary output the sub-oscillators, an octave below.
#include <array>

#include "block_ramp.h"
#include "demo_core.h"
#include "voice.h"

class DemoSynth final : public DemoCore {
public:
    static constexpr size_t kVoiceCount = 8;
    static constexpr float kBendRangeSemitones = 2.0f;

    explicit DemoSynth(const qvcore::OpenInstanceRecord& open);

private:
    void processBlock(const qvcore::ProcessRecord& block) override;
    void prepare() override;
    int32_t tailSamples() const override;

    void handleMidi(const MidiMessage& message);
    void noteOn(int32_t note, float velocity);
    void noteOff(int32_t note);
    void controlChange(int32_t controller, int32_t value);
    void render(const VoiceOutputs& out, int32_t first, int32_t count, const Envelope::Rates& rates);
    float targetGain() const;

    std::array<Voice, kVoiceCount> voices_{};
    uint64_t notesStarted_ = 0;
    float bendSemitones_ = 0.0f;
    float vibratoDepth_ = 0.0f;   // semitones, from the mod wheel
    float vibratoPhase_ = 0.0f;
    float channelVolume_ = 1.0f;  // from controller 7
    bool sustainPedal_ = false;
    bool starting_ = true;  // the first block after a start takes the volume at once
    BlockRamp gain_;
};
