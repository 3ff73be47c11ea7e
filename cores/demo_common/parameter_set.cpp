/*
 * Keeps one plain value per parameter definition and converts between plain, normalized and text
 * forms. Stored values change through setValue(), which brings them into range first, or
 * resetToDefaults(); the conversions work on the value passed in and leave the stored ones alone.
 * Of the methods here that take an index, only setValue() checks it, so the others need one that
 * contains() accepts.
 */
#include "parameter_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace qvcore;

namespace {

bool isStepped(const ParameterDefinition& definition)
{
    return definition.kind != ParameterKind::Continuous;
}

// r = range + 1 keeps the logarithm defined at the minimum.
float logarithmicRange(const ParameterDefinition& definition)
{
    return definition.maximum - definition.minimum + 1.0f;
}

}  // namespace

// values_ is sized from definitions_, which works because the header declares definitions_ first
// and members are initialized in that order. The reset then gives each atomic its first value.
ParameterSet::ParameterSet(std::vector<ParameterDefinition> definitions)
    : definitions_(std::move(definitions)), values_(new std::atomic<float>[definitions_.size()])
{
    resetToDefaults();
}

void ParameterSet::setValue(int32_t index, float plain)
{
    // std::clamp would pass a NaN straight through, since its comparisons are all false.
    if (!contains(index) || std::isnan(plain))
        return;
    const ParameterDefinition& definition = definitions_[index];
    float clamped = std::clamp(plain, definition.minimum, definition.maximum);
    // A list from 0 to 2 stores 1.6 as 2, and 5 is clamped to 2 before rounding.
    if (isStepped(definition))
        clamped = std::round(clamped);
    // Relaxed order makes each value whole on its own but promises nothing about the order in
    // which other threads see changes to several parameters.
    values_[index].store(clamped, std::memory_order_relaxed);
}

void ParameterSet::resetToDefaults()
{
    for (int32_t index = 0; index < count(); ++index)
        values_[index].store(definitions_[index].defaultValue, std::memory_order_relaxed);
}

float ParameterSet::toNormalized(int32_t index, float plain) const
{
    const ParameterDefinition& definition = definitions_[index];
    // An empty range would divide by zero below, on either curve.
    if (definition.maximum <= definition.minimum)
        return 0.0f;
    float normalized;
    if (definition.curve == kCurveLogarithmic) {
        // The floor of 1 keeps the logarithm at zero or above when plain lies below the minimum.
        const float offset = std::max(plain - definition.minimum + 1.0f, 1.0f);
        normalized = std::log10(offset) / std::log10(logarithmicRange(definition));
    } else {
        normalized = (plain - definition.minimum) / (definition.maximum - definition.minimum);
    }
    return std::clamp(normalized, 0.0f, 1.0f);
}

// Inverse of toNormalized(). With a logarithmic range of 200 to 20000, r is 19801, so 0.5 gives
// 200 + sqrt(19801) - 1, about 339.7.
float ParameterSet::toPlain(int32_t index, float normalized) const
{
    const ParameterDefinition& definition = definitions_[index];
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    const float plain = definition.curve == kCurveLogarithmic
                            ? definition.minimum + std::pow(logarithmicRange(definition), n) - 1.0f
                            : definition.minimum + n * (definition.maximum - definition.minimum);
    // Rounding in pow can land slightly past an end of the range.
    return std::clamp(plain, definition.minimum, definition.maximum);
}

std::string ParameterSet::formatValue(int32_t index, float plain) const
{
    const ParameterDefinition& definition = definitions_[index];
    const auto withUnit = [&definition](std::string text) { return definition.unit.empty() ? text : text + " " + definition.unit; };
    switch (definition.kind) {
    case ParameterKind::OnOff:
        return plain >= 0.5f ? "On" : "Off";
    case ParameterKind::List: {
        // Names are counted from the minimum, so the first name belongs to the minimum even when
        // that is not 0. A step without a name falls through to the bare number.
        const long step = std::lround(plain - definition.minimum);
        if (step >= 0 && static_cast<size_t>(step) < definition.valueNames.size())
            return definition.valueNames[step];
        return std::to_string(std::lround(plain));
    }
    case ParameterKind::Continuous:
        break;
    }
    if (definition.minusInfinityAtBottom && plain <= definition.minimum)
        return withUnit("-inf");
    char text[32];
    const float magnitude = std::fabs(plain);
    if (magnitude < 0.005f)
        plain = 0.0f;  // no "-0.00"
    // Decimals shrink as the value grows: 12.34 prints as 12.3 and 1200.4 as 1200.
    std::snprintf(text, sizeof text, magnitude >= 100.0f ? "%.0f" : magnitude >= 10.0f ? "%.1f" : "%.2f", plain);
    return withUnit(text);
}
