#pragma once
// Module info as JSON text, with the keys current VST 3 hosts read.
#include <string>

#include "module_info.h"
#include "parsed.h"

namespace HostTool {

std::string ModuleInfoJson(const ModuleInfo& info);
// Comments are allowed, as hosts allow them; a missing key or a value of the wrong type is refused.
Parsed<ModuleInfo> ReadModuleInfoJson(const std::string& text);

}  // namespace HostTool
