/*
 * Defines the identifiers that the debug transport and presets interfaces declare.
 */
#include "sdk/plugin_hooks/plugin_hooks_interfaces.h"

namespace PluginHooks {

DEF_CLASS_IID(IQvDebugTransport)
DEF_CLASS_IID(IQvoPresets)

}  // namespace PluginHooks
