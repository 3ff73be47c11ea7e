#pragma once
// A parameter as a core author writes it down, and its ParameterDescription record.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qvcore/global_names_switch.h"
#include "qvcore/parameter_records.h"
#include "qvcore/text_field.h"

namespace qvcore {

enum class ParameterKind : int32_t { Continuous = 0, OnOff = 1, List = 2 };
static_assert(static_cast<int32_t>(ParameterKind::List) == kParameterValueKindList);

// Curve codes the hook understands: bypass marks the bypass parameter, logarithmic needs the
// description's logarithmic-curves flag. Any other code maps linearly.
inline constexpr int32_t kCurveBypass = 0;
inline constexpr int32_t kCurveLinear = 1;
inline constexpr int32_t kCurveLogarithmic = 15;

struct ParameterDefinition {
    std::string name;  // the hook shows the longest line of 1 to 128 bytes
    std::string unit;
    // List: one name per whole step from the minimum up (maximum - minimum + 1 names), or none
    // for numbers. OnOff: two names (off, on) or none for "Off"/"On".
    std::vector<std::string> valueNames;
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;          // within minimum .. maximum
    bool minusInfinityAtBottom;  // the minimum shows as "-Inf"
    int32_t curve;
    bool automatable = true;
};

// Whole steps a parameter has, as the host is told: 0 continuous, 1 on/off, else the range.
inline int32_t ParameterStepCount(ParameterKind kind, float minimum, float maximum)
{
    switch (kind) {
    case ParameterKind::Continuous: return 0;
    case ParameterKind::OnOff: return 1;
    case ParameterKind::List: break;
    }
    return static_cast<int32_t>(maximum - minimum);
}

// The value names joined as the record carries them: separated by TAB.
inline std::string JoinValueNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += '\t';
        joined += name;
    }
    return joined;
}

inline void DescribeParameter(const ParameterDefinition& definition, ParameterDescription& out)
{
    std::memset(&out, 0, sizeof out);
    CopyTextField(out.name, definition.name);
    CopyTextField(out.unit, definition.unit);
    CopyTextField(out.valueList, JoinValueNames(definition.valueNames));
    out.valueKind = static_cast<int32_t>(definition.kind);
    out.automatable = definition.automatable ? 1 : 0;
    out.minimum = definition.minimum;
    out.maximum = definition.maximum;
    out.defaultValue = definition.defaultValue;
    out.minusInfinityAtBottom = definition.minusInfinityAtBottom ? 1 : 0;
    out.curve = definition.curve;
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::ParameterKind;
using qvcore::ParameterDefinition;
using qvcore::kCurveBypass;
using qvcore::kCurveLinear;
using qvcore::kCurveLogarithmic;
using qvcore::ParameterStepCount;
using qvcore::JoinValueNames;
using qvcore::DescribeParameter;
#endif
