/*
 * Builds the effect's parameter set; the entries must stand in the order of the EffectParameter
 * indices, because values are looked up and saved by position, and new ones belong at the end.
 */
#include "effect_parameters.h"

using namespace qvcore;

ParameterSet EffectParameters()
{
    return ParameterSet({
        {"Gain", "dB", {}, ParameterKind::Continuous, kEffectGainFloorDb, kEffectGainCeilingDb, 0.0f, true,
         kCurveLinear},
        {"Tone", "Hz", {}, ParameterKind::Continuous, kEffectToneLowestHz, kEffectToneHighestHz,
         kEffectToneHighestHz, false, kCurveLogarithmic},
        {"Mode", "", {"Clean", "Warm", "Crush"}, ParameterKind::List, 0.0f, 2.0f, 0.0f, false, kCurveLinear},
        {"Bypass", "", {}, ParameterKind::OnOff, 0.0f, 1.0f, 0.0f, false, kCurveBypass},
    });
}
