#include "hook/own_module.h"

// The allocation base of an address inside a module is its instance handle.
HMODULE OwnModule()
{
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<const void*>(&OwnModule), &info, sizeof info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.AllocationBase);
}
