#pragma once
#include <windows.h>

// The module's own instance handle, as the loader passed it to DllMain. Null in programs that
// link the module's code directly (tests) until they set it.
HMODULE ModuleInstance();
void SetModuleInstance(HMODULE module);
