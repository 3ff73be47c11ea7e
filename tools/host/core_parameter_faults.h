#pragma once
// What a host cannot see of a QvHook product's parameters: the module passes a host only what
// fits (a default outside its range arrives clamped to the range's end), so the faults are read
// from the core the scanned module loaded.
#include <string>
#include <vector>

namespace HostTool {

// One line per faulty parameter description of the loaded core, as check-core words it; empty
// when no core is loaded or every description is sound.
std::vector<std::string> LoadedCoreParameterFaults();

}  // namespace HostTool
