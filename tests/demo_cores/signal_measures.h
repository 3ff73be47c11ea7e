#pragma once
// Measures of rendered audio: level, pitch and the strength of one frequency.
#include <cstddef>
#include <vector>

std::vector<float> Sine(float frequency, float amplitude, float sampleRate, size_t count);
// Deterministic white noise in -amplitude .. amplitude.
std::vector<float> Noise(float amplitude, size_t count);

double Rms(const std::vector<float>& samples, size_t first = 0);
double Decibels(double ratio);
// Frequency from the rising zero crossings from first on (interpolated between samples); 0
// when fewer than two are found.
double ZeroCrossingFrequency(const std::vector<float>& samples, float sampleRate, size_t first = 0);
// Amplitude of the component at frequency (a single-bin Fourier transform over the samples).
double ComponentAmplitude(const std::vector<float>& samples, float frequency, float sampleRate);
bool AllZero(const std::vector<float>& samples, size_t first = 0);
