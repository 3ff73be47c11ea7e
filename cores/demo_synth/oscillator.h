#pragma once
// A band-limited oscillator (polynomial corrections at the saw's and square's steps).
#include "synth_parameters.h"

class Oscillator {
public:
    void reset() { phase_ = 0.0f; }
    // One sample; increment is the frequency divided by the sample rate.
    float next(Waveform waveform, float increment);

private:
    float phase_ = 0.0f;  // 0 .. 1
};

// One sample of a sine at phase (0 .. 1), advancing phase.
float NextSine(float& phase, float increment);
