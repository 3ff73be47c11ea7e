#pragma once
// Module info is UTF-8 text: a text of the core's that is not UTF-8 cannot be written into it, and
// hosts would show it garbled. Free of Win32.
#include <optional>
#include <string>

#include "module_info.h"

// The first text that is not UTF-8, as a message naming the module info key, the core's field
// it comes from and its bytes; none when every text is UTF-8.
std::optional<std::string> TextNotUtf8(const HostTool::ModuleInfo& info);
