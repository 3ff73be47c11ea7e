#pragma once
// Where a bundle's module info and what its module says at run time part ways.
#include <string>
#include <vector>

#include "module_info.h"

namespace HostTool {

// One line per difference, empty when they agree. Classes are matched by class identifier;
// snapshots and compatibility entries are the vendor's additions and are not compared.
std::vector<std::string> ModuleInfoDisagreements(const ModuleInfo& written, const ModuleInfo& running);

}  // namespace HostTool
