#pragma once
// Where a loaded hook module looks for its plug-in core, told for a person: its "PATH" resource
// and the files it names, else the "CorePath" registry values of its short name. For a module
// that gave no factory, so that the one running the tool sees which file is missing and where
// the module looked for it. Shows no message box.
#include <windows.h>

#include <string>

namespace HostTool {

std::string DescribeCoreLookup(HMODULE module);

}  // namespace HostTool
