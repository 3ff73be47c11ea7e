/*
 * Loads a module and creates a plug-in instance from its factory, passing on the first error.
 */
#include "loaded_plugin.h"

namespace HostTool {

Parsed<LoadedPlugin> LoadPlugin(const std::string& modulePath)
{
    Parsed<std::unique_ptr<PluginModule>> module = PluginModule::Load(modulePath);
    if (!module.ok())
        return Parsed<LoadedPlugin>::Failure(module.error);
    Parsed<std::unique_ptr<PluginInstance>> instance = PluginInstance::Create((*module.value)->factory());
    // If this fails, the module loaded above is released on return.
    if (!instance.ok())
        return Parsed<LoadedPlugin>::Failure(instance.error);
    return Parsed<LoadedPlugin>::Success({std::move(*module.value), std::move(*instance.value)});
}

}  // namespace HostTool
