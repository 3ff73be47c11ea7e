#pragma once
// A two-pole low-pass (Butterworth response) for the Tone control, one state per channel.
struct ToneFilterState {
    float z1 = 0.0f;
    float z2 = 0.0f;
};

class ToneFilter {
public:
    void setCutoff(float cutoffHz, float sampleRate);
    float process(float input, ToneFilterState& state) const
    {
        // Transposed direct form II.
        const float output = b0_ * input + state.z1;
        state.z1 = b1_ * input - a1_ * output + state.z2;
        state.z2 = b2_ * input - a2_ * output;
        return output;
    }

private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
};
