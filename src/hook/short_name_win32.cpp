#include "hook/short_name.h"

#include "hook/fatal_error_box.h"
#include "hook/hook_resource.h"
#include "hook/hook_resource_text.h"

namespace {

// The module that contains this code, whichever way it was loaded: the allocation base of an
// address inside it is its instance handle.
HMODULE OwnModule()
{
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<const void*>(&OwnModule), &info, sizeof info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.AllocationBase);
}

}  // namespace

std::optional<std::string> ReadShortNameResource(HMODULE module)
{
    const ResourceLookup resource = LookUpResource(module, "QVHOOK", "SHORTNAME");
    return ShowFatalErrorsAndTake(ShortNameFromResourceBytes(resource.bytes));
}

std::optional<std::string> ShortName()
{
    static const std::optional<std::string> shortName = []() -> std::optional<std::string> {
        HMODULE module = OwnModule();
        return module ? ReadShortNameResource(module) : std::nullopt;
    }();
    return shortName;
}
