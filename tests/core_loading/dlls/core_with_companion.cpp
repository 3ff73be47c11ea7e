// A core that imports a library of its own: it loads only where that library is found.
#include <cstdint>

extern "C" __declspec(dllimport) int32_t CompanionAnswer();

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t, int32_t, uint32_t, void*, void*)
{
    return CompanionAnswer() == 42 ? 0 : 1;
}
