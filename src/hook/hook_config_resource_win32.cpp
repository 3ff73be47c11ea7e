/*
 * Fetches the hook configuration resource and turns each lookup status into a text or a reported
 * failure; checking the bytes is left to HookConfigFromResourceBytes.
 */
#include "hook/hook_config_resource.h"

#include "hook/fatal_error_box.h"
#include "hook/hook_resource.h"
#include "hook/hook_resource_text.h"

std::optional<std::string> ReadHookConfigResource(HMODULE module)
{
    const ResourceLookup resource = LookUpResource(module, "QVHOOK", "CONFIG");
    switch (resource.status) {
    case ResourceLookup::Status::NotFound:
        // The resource is optional: an empty text lets LoadCore go on, where nullopt would make it
        // give up.
        return std::string();
    case ResourceLookup::Status::CantLoad:
        ShowFatalErrors({"Can't load hook config resource"});
        return std::nullopt;
    case ResourceLookup::Status::CantLock:
        ShowFatalErrors({"Can't lock hook config resource"});
        return std::nullopt;
    case ResourceLookup::Status::Found:
        break;
    }
    return ShowFatalErrorsAndTake(HookConfigFromResourceBytes(resource.bytes));
}
