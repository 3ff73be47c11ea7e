#pragma once
// A scan's comparison of a bundle's module info with the loaded module.
#include <ostream>
#include <string>

#include "pluginterfaces/base/ipluginbase.h"

namespace HostTool {

// Reports on out whether the module info agrees with the factory, class by class. False when it
// disagrees or cannot be read; true when it agrees or the module is not in a bundle with one.
bool ReportModuleInfo(const std::string& modulePath, Steinberg::IPluginFactory* factory, std::ostream& out);

}  // namespace HostTool
