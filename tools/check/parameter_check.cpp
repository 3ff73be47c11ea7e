/*
 * Checks one parameter description and words its first fault for a report. ParameterProblem goes
 * from the raw text fields to the kind, the range, the default and last the value list, each step
 * relying on those before it. DefaultBroughtIntoRange both detects a default outside its range and
 * gives the value it is brought to.
 */
#include "parameter_check.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>

#include "qvcore/kit/parameter_definition.h"

using namespace qvcore;

namespace HostTool {
namespace {

template <size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// Without a terminator the view ends at the field's N bytes, so reading never leaves the field;
// ParameterName therefore works on faulty descriptions too.
template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return {field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N};
}

// Names are separated by tabs, so "Off\tOn" counts 2. An empty name counts as well: "Off\t" is
// also 2.
size_t NameCount(std::string_view list)
{
    if (list.empty())
        return 0;
    size_t count = 1;
    for (char c : list)
        count += c == '\t' ? 1 : 0;
    return count;
}

// The shortest text that reads back as the same float: a value just beyond a range's end shows
// as beyond it.
std::string Number(float value)
{
    char text[32];
    // to_chars writes no terminator, so the string's end comes from written.ptr. 1.0000001f keeps
    // its last digit here, where std::to_string would show 1.000000.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::string ParameterName(const ParameterDescription& parameter)
{
    return std::string(FieldText(parameter.name));
}

std::optional<float> DefaultBroughtIntoRange(const ParameterDescription& parameter)
{
    // std::clamp is undefined for a minimum above the maximum, so such ranges leave here. For 0 ..
    // 1, a default of 1.5 gives 1.
    if (!std::isfinite(parameter.minimum) || !std::isfinite(parameter.maximum) ||
        !std::isfinite(parameter.defaultValue) || parameter.minimum > parameter.maximum)
        return std::nullopt;
    if (parameter.defaultValue >= parameter.minimum && parameter.defaultValue <= parameter.maximum)
        return std::nullopt;
    return std::clamp(parameter.defaultValue, parameter.minimum, parameter.maximum);
}

std::optional<std::string> ParameterProblem(const ParameterDescription& parameter)
{
    if (!Terminated(parameter.name))
        return "name is not terminated within its " + std::to_string(sizeof parameter.name) + " bytes";
    if (!Terminated(parameter.unit))
        return "unit is not terminated within its " + std::to_string(sizeof parameter.unit) + " bytes";
    if (!Terminated(parameter.valueList))
        return "value list is not terminated within its " + std::to_string(sizeof parameter.valueList) + " bytes";
    if (FieldText(parameter.name).empty())
        return std::string("name is empty");
    // The cast accepts any number, so the value is compared with each known kind.
    const auto kind = static_cast<ParameterKind>(parameter.valueKind);
    if (kind != ParameterKind::Continuous && kind != ParameterKind::OnOff && kind != ParameterKind::List)
        return "kind " + std::to_string(parameter.valueKind) + " is none of 0 (continuous), 1 (on/off), 2 (list)";
    // Must precede the comparisons: with a NaN they are all false, and the fault would pass
    // unnoticed.
    if (!std::isfinite(parameter.minimum) || !std::isfinite(parameter.maximum) || !std::isfinite(parameter.defaultValue))
        return std::string("range or default is not a finite number");
    if (parameter.minimum > parameter.maximum)
        return "minimum " + Number(parameter.minimum) + " is above maximum " + Number(parameter.maximum);
    // With the range known to be finite and in order, a result here can only mean a default
    // outside it.
    if (DefaultBroughtIntoRange(parameter))
        return "default " + Number(parameter.defaultValue) + " is outside " + Number(parameter.minimum) + " .. " +
               Number(parameter.maximum);
    // A value list is optional for every kind; without one there is nothing left to check.
    const size_t names = NameCount(FieldText(parameter.valueList));
    if (names == 0)
        return std::nullopt;
    const int32_t steps = ParameterStepCount(kind, parameter.minimum, parameter.maximum);
    if (kind == ParameterKind::OnOff && names != 2)
        return "an on/off value list needs 2 names, it has " + std::to_string(names);
    // Steps lie between values, so 3 steps need 4 names.
    if (kind == ParameterKind::List && names != static_cast<size_t>(steps) + 1)
        return "value list has " + std::to_string(names) + " names for " + std::to_string(steps + 1) + " values (" +
               std::to_string(steps) + " steps)";
    return std::nullopt;
}

}  // namespace HostTool
