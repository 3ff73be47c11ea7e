/*
 * Finds the module's own handle, reads its short name resource and turns the bytes into a name,
 * with any refusal shown on the way.
 */
#include "hook/short_name.h"
#include "hook/short_name_resource.h"

#include "hook/fatal_error_box.h"
#include "hook/hook_resource.h"
#include "hook/hook_resource_text.h"
#include "hook/own_module.h"

std::optional<std::string> ReadShortNameResource(HMODULE module)
{
    const ResourceLookup resource = LookUpResource(module, "QVHOOK", "SHORTNAME");
    return ShowFatalErrorsAndTake(ShortNameFromResourceBytes(resource.bytes));
}

std::optional<std::string> ShortName()
{
    // Absence is kept as well, so a later call neither reads again nor repeats the box.
    static const std::optional<std::string> shortName = []() -> std::optional<std::string> {
        HMODULE module = OwnModule();
        return module ? ReadShortNameResource(module) : std::nullopt;
    }();
    return shortName;
}
