#pragma once
// The module info of a loaded module, from what its factory says.
#include <string>

#include "module_info.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace HostTool {

// name: the module file's name without extension. "Version" is the version of the first class
// (the module itself has none to report); a class without a vendor gets the factory's; snapshots
// and compatibility are left empty.
ModuleInfo ModuleInfoOfFactory(Steinberg::IPluginFactory* factory, const std::string& name);

// 32 hexadecimal digits, as hosts write class identifiers into module info.
std::string ModuleInfoCid(const Steinberg::TUID cid);

}  // namespace HostTool
