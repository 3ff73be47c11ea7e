#include "synth_parameters.h"

using namespace qvcore;

ParameterSet SynthParameters()
{
    return ParameterSet({
        {"Waveform", "", {"Saw", "Square", "Sine"}, ParameterKind::List, 0.0f, 2.0f, 0.0f, false, kCurveLinear},
        {"Attack", "ms", {}, ParameterKind::Continuous, 1.0f, 2000.0f, 5.0f, false, kCurveLogarithmic},
        {"Release", "ms", {}, ParameterKind::Continuous, 5.0f, kSynthLongestReleaseMs, 300.0f, false,
         kCurveLogarithmic},
        {"Volume", "dB", {}, ParameterKind::Continuous, kSynthVolumeFloorDb, 6.0f, 0.0f, true, kCurveLinear},
    });
}
