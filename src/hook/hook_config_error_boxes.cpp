/*
 * Joins each parsing pass to the error boxes: the pass runs to its end, its messages are shown,
 * and only then does the caller get the value.
 */
#include "hook/fatal_error_box.h"
#include "hook/hook_config.h"

std::optional<std::string> ExtractCoreConfigShowingErrors(std::string_view hookConfig)
{
    return ShowFatalErrorsAndTake(ExtractCoreConfig(hookConfig));
}

HookInstanceConfig ParseHookInstanceConfigShowingErrors(std::string_view hookConfig, int32_t startChannelFormat,
                                                        int32_t pluginFormat)
{
    return ShowFatalErrorsAndTake(ParseHookInstanceConfig(hookConfig, startChannelFormat, pluginFormat));
}
