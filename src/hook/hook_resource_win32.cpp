/*
 * Finds a module resource by type and name and returns its bytes as a view into the loaded image,
 * with a status telling how the lookup ended.
 */
#include "hook/hook_resource.h"

// Loaded resources are part of the module's image: there is nothing to release.
ResourceLookup LookUpResource(HMODULE module, const char* type, const char* name)
{
    using Status = ResourceLookup::Status;
    HRSRC resource = FindResourceA(module, name, type);
    if (!resource)
        return {Status::NotFound, {}};
    const DWORD size = SizeofResource(module, resource);
    // A zero size counts as found with empty bytes, so LoadResource is not tried.
    if (size == 0)
        return {Status::Found, {}};
    HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded)
        return {Status::CantLoad, {}};
    const void* bytes = LockResource(loaded);
    if (!bytes)
        return {Status::CantLock, {}};
    return {Status::Found, std::string_view(static_cast<const char*>(bytes), size)};
}
