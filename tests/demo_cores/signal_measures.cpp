/*
 * Makes repeatable test signals and reduces rendered audio to single numbers that tests can
 * compare. The functions share no state. Sums run in double so that long signals lose little
 * precision, and a start index lets callers skip attacks and ramps.
 */
#include "signal_measures.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

std::vector<float> Sine(float frequency, float amplitude, float sampleRate, size_t count)
{
    std::vector<float> samples(count);
    // The phase comes from the index rather than a running sum, so rounding errors do not build
    // up.
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(kTwoPi * frequency * static_cast<double>(i) / sampleRate));
    return samples;
}

std::vector<float> Noise(float amplitude, size_t count)
{
    std::vector<float> samples(count);
    uint32_t state = 0x12345678u;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; 0 maps to -1 and 16777215 to just below 1.
        sample = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return samples;
}

double Rms(const std::vector<float>& samples, size_t first)
{
    double sum = 0.0;
    for (size_t i = first; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    // The test also keeps the unsigned subtraction from wrapping when first lies past the end.
    return samples.size() > first ? std::sqrt(sum / static_cast<double>(samples.size() - first)) : 0.0;
}

double Decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

double ZeroCrossingFrequency(const std::vector<float>& samples, float sampleRate, size_t first)
{
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    size_t crossings = 0;
    for (size_t i = first + 1; i < samples.size(); ++i) {
        // A sample of exactly zero counts once: -0.1, 0, 0.1 has one crossing.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // From -0.1 to 0.3 this gives -0.1 / -0.4 = 0.25 of a sample.
            const double fraction = samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]);
            const double at = static_cast<double>(i - 1) + fraction;
            if (crossings == 0)
                firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // Three crossings at 10, 110 and 210 span two periods; at 48000 Hz that is 480 Hz.
    return static_cast<double>(crossings - 1) * sampleRate / (lastCrossing - firstCrossing);
}

double ComponentAmplitude(const std::vector<float>& samples, float frequency, float sampleRate)
{
    double real = 0.0;
    double imaginary = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double angle = kTwoPi * frequency * static_cast<double>(i) / sampleRate;
        real += samples[i] * std::cos(angle);
        imaginary += samples[i] * std::sin(angle);
    }
    return samples.empty() ? 0.0 : 2.0 * std::hypot(real, imaginary) / static_cast<double>(samples.size());
}

bool AllZero(const std::vector<float>& samples, size_t first)
{
    // An empty range counts as zero, so callers must render enough samples.
    for (size_t i = first; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}
