#include "parameter_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "hook/protocol/text_field.h"

namespace {

bool isStepped(const ParameterSpec& spec)
{
    return spec.kind != ParameterKind::Continuous;
}

// r = range + 1 keeps the logarithm defined at the minimum.
float logarithmicRange(const ParameterSpec& spec)
{
    return spec.maximum - spec.minimum + 1.0f;
}

std::string joinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += '\t';
        joined += name;
    }
    return joined;
}

}  // namespace

ParameterSet::ParameterSet(std::vector<ParameterSpec> specs)
    : specs_(std::move(specs)), values_(new std::atomic<float>[specs_.size()])
{
    resetToDefaults();
}

void ParameterSet::setValue(int32_t index, float plain)
{
    if (!contains(index) || std::isnan(plain))
        return;
    const ParameterSpec& spec = specs_[index];
    float clamped = std::clamp(plain, spec.minimum, spec.maximum);
    if (isStepped(spec))
        clamped = std::round(clamped);
    values_[index].store(clamped, std::memory_order_relaxed);
}

void ParameterSet::resetToDefaults()
{
    for (int32_t index = 0; index < count(); ++index)
        values_[index].store(specs_[index].defaultValue, std::memory_order_relaxed);
}

float ParameterSet::toNormalized(int32_t index, float plain) const
{
    const ParameterSpec& spec = specs_[index];
    if (spec.maximum <= spec.minimum)
        return 0.0f;
    float normalized;
    if (spec.curve == kCurveLogarithmic) {
        const float offset = std::max(plain - spec.minimum + 1.0f, 1.0f);
        normalized = std::log10(offset) / std::log10(logarithmicRange(spec));
    } else {
        normalized = (plain - spec.minimum) / (spec.maximum - spec.minimum);
    }
    return std::clamp(normalized, 0.0f, 1.0f);
}

float ParameterSet::toPlain(int32_t index, float normalized) const
{
    const ParameterSpec& spec = specs_[index];
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    const float plain = spec.curve == kCurveLogarithmic
                            ? spec.minimum + std::pow(logarithmicRange(spec), n) - 1.0f
                            : spec.minimum + n * (spec.maximum - spec.minimum);
    return std::clamp(plain, spec.minimum, spec.maximum);
}

std::string ParameterSet::formatValue(int32_t index, float plain) const
{
    const ParameterSpec& spec = specs_[index];
    const auto withUnit = [&spec](std::string text) { return spec.unit.empty() ? text : text + " " + spec.unit; };
    switch (spec.kind) {
    case ParameterKind::OnOff:
        return plain >= 0.5f ? "On" : "Off";
    case ParameterKind::List: {
        const long step = std::lround(plain - spec.minimum);
        if (step >= 0 && static_cast<size_t>(step) < spec.valueNames.size())
            return spec.valueNames[step];
        return std::to_string(std::lround(plain));
    }
    case ParameterKind::Continuous:
        break;
    }
    if (spec.minusInfinityAtBottom && plain <= spec.minimum)
        return withUnit("-inf");
    char text[32];
    const float magnitude = std::fabs(plain);
    if (magnitude < 0.005f)
        plain = 0.0f;  // no "-0.00"
    std::snprintf(text, sizeof text, magnitude >= 100.0f ? "%.0f" : magnitude >= 10.0f ? "%.1f" : "%.2f", plain);
    return withUnit(text);
}

void ParameterSet::describe(int32_t index, ParameterDescription& out) const
{
    const ParameterSpec& spec = specs_[index];
    std::memset(&out, 0, sizeof out);
    CopyTextField(out.name, spec.name);
    CopyTextField(out.unit, spec.unit);
    CopyTextField(out.valueList, joinedNames(spec.valueNames));
    out.valueKind = static_cast<int32_t>(spec.kind);
    out.automatable = 1;
    out.minimum = spec.minimum;
    out.maximum = spec.maximum;
    out.defaultValue = spec.defaultValue;
    out.minusInfinityAtBottom = spec.minusInfinityAtBottom ? 1 : 0;
    out.curve = spec.curve;
}
