// The least a plug-in core must be: a library exporting PluginCoreCallback.
#include <cstdint>

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t, int32_t, uint32_t, void*, void*) { return 0; }
