/*
 * Computes the low-pass coefficients for a cutoff without touching any channel's state, so the
 * filter history carries on across a change of cutoff.
 */
#include "tone_filter.h"

#include <algorithm>
#include <cmath>

void ToneFilter::setCutoff(float cutoffHz, float sampleRate)
{
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kButterworthQ = 0.7071067811865476;
    // Below Nyquist, with room: the design degenerates as the cutoff reaches it.
    const double cutoff = std::clamp(static_cast<double>(cutoffHz), 10.0, 0.45 * sampleRate);
    // At 44100 the limit above is 19845, so a setting of 20000 is lowered to that.
    const double omega = 2.0 * kPi * cutoff / sampleRate;
    const double alpha = std::sin(omega) / (2.0 * kButterworthQ);
    const double cosine = std::cos(omega);
    const double a0 = 1.0 + alpha;
    // The coefficients are stored already divided by a0, so process() needs no division per
    // sample.
    b0_ = static_cast<float>((1.0 - cosine) / 2.0 / a0);
    b1_ = static_cast<float>((1.0 - cosine) / a0);
    b2_ = b0_;
    a1_ = static_cast<float>(-2.0 * cosine / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}
