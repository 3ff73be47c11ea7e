/*
 * Gathers the shared core handle with its callback, path and configuration into one CoreLink, left
 * empty without a core.
 */
#include "hook/core_loader.h"
#include "hook/plugin_hook_core.h"

CoreLink ObtainCoreLink()
{
    CoreLink link;
    link.handle = ObtainCoreHandle();
    if (link.handle) {
        link.callback = link.handle->callback();
        link.corePath = link.handle->corePath();
        link.hookConfig = link.handle->hookConfig();
    }
    return link;
}
