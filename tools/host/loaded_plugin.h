#pragma once
// A module file loaded with one instance of its audio component.
#include <memory>
#include <string>

#include "parsed.h"
#include "plugin_instance.h"
#include "plugin_module.h"

namespace HostTool {

struct LoadedPlugin {
    std::unique_ptr<PluginModule> module;
    std::unique_ptr<PluginInstance> instance;  // declared last, so it goes before its module
};

Parsed<LoadedPlugin> LoadPlugin(const std::string& modulePath);

}  // namespace HostTool
