#pragma once
// One VST 3 parameter of the component: a core parameter or a MIDI controller proxy.
#include <cstdint>
#include <string>

// How a parameter's value becomes text.
namespace ParameterKind {
inline constexpr int32_t Continuous = 0;
inline constexpr int32_t OnOff = 1;
inline constexpr int32_t SteppedList = 2;
}  // namespace ParameterKind

// Value curve codes with a meaning for the hook; the core may use others.
namespace ParameterCurve {
inline constexpr int32_t Bypass = 0;
inline constexpr int32_t FirstLogarithmic = 15;
inline constexpr int32_t LastLogarithmic = 22;
inline constexpr int32_t ControllerProxy = 25;
}  // namespace ParameterCurve

struct ParameterEntry {
    uint32_t id = 0;  // core parameter index, or core count + n for controller proxy n
    int32_t kind = ParameterKind::Continuous;
    int32_t curve = ParameterCurve::Bypass;
    std::string name;
    std::string units;
    std::string valueList;  // value names separated by TAB; may be empty
    float min = 0.0f;       // plain value at normalized 0
    float max = 0.0f;       // plain value at normalized 1
    float defaultValue = 0.0f;
    bool minusInfinityAtMin = false;  // continuous values at or below min read "-Inf"
    bool automatable = false;
};
