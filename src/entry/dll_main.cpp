#include "entry/module_instance.h"

// Loading does nothing beyond keeping the handle: the core is located and loaded on demand.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/)
{
    SetModuleInstance(instance);
    return TRUE;
}
