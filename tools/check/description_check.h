#pragma once
// What a core's description must be for the module to build a product from it.
#include <cstdint>
#include <string>
#include <vector>

#include "qvcore/channel_layouts.h"
#include "qvcore/core_description.h"

namespace HostTool {

// The layouts a description offers, in the order the component tries them; for an instrument
// only its stereo and mono outputs.
std::vector<qvcore::OfferedLayout> OfferedLayouts(const qvcore::CoreDescription& description);

// Every fault found, each a short sentence; empty when the description is well formed.
std::vector<std::string> DescriptionProblems(const qvcore::CoreDescription& description);

// What hosts could not reach without an edit controller: the parameters and the editor, each
// with the field to set; empty when nothing is missing.
std::vector<std::string> ControllerProblems(const qvcore::CoreDescription& description, int32_t parameterCount);

}  // namespace HostTool
