#pragma once
// Module info as JSON text, with the keys current VST 3 hosts read.
#include <string>

#include "module_info.h"
#include "parsed.h"

namespace HostTool {

std::string ModuleInfoJson(const ModuleInfo& info);
// Read as the VST 3 SDK reads it: JSON5 (comments, trailing commas and the rest), "Compatibility",
// "Sub Categories", "Snapshots" and each flag optional; a missing key, a key the format does not
// define and a value of the wrong type are refused.
Parsed<ModuleInfo> ReadModuleInfoJson(const std::string& text);

}  // namespace HostTool
