#pragma once
// One sounding note: its oscillator, the sub-oscillator an octave below, and its envelope.
#include <cstdint>

#include "envelope.h"
#include "oscillator.h"

struct VoiceOutputs {
    float* main[2];  // either may be null
    float* sub[2];
};

class Voice {
public:
    void start(int32_t note, float velocity, float sampleRate, uint64_t order);
    void release() { envelope_.release(); }
    void stop() { envelope_.stop(); }

    bool active() const { return envelope_.active(); }
    bool releasing() const { return envelope_.releasing(); }
    float level() const { return envelope_.level(); }
    int32_t note() const { return note_; }
    uint64_t order() const { return order_; }  // when it started, for stealing the oldest

    // Held by the sustain pedal after its key was released.
    bool sustained = false;

    // Adds count samples from offset first; pitchFactor bends every voice alike.
    void render(const VoiceOutputs& out, int32_t first, int32_t count, Waveform waveform, float pitchFactor,
                const Envelope::Rates& rates);

private:
    Oscillator oscillator_;
    float subPhase_ = 0.0f;
    Envelope envelope_;
    int32_t note_ = -1;
    float increment_ = 0.0f;  // at the note's own pitch
    float amplitude_ = 0.0f;
    uint64_t order_ = 0;
};

// Frequency of a MIDI note number in equal temperament, A4 (69) at 440 Hz.
float NoteFrequency(float note);
