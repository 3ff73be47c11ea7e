#pragma once
// What each parameter description must be for the module to show and convert its values.
#include <optional>
#include <string>

#include "qvcore/parameter_records.h"

namespace HostTool {

// The first fault of one description, or none. The texts are read as the module reads them:
// within their fields, which must hold a terminator.
std::optional<std::string> ParameterProblem(const qvcore::ParameterDescription& parameter);

// Where the module brings a default outside its range: the range's nearer end. None for a
// default inside its range, and for a range or default that is not finite or a range upside down.
std::optional<float> DefaultBroughtIntoRange(const qvcore::ParameterDescription& parameter);

// The name as far as its field holds it, for reports.
std::string ParameterName(const qvcore::ParameterDescription& parameter);

}  // namespace HostTool
