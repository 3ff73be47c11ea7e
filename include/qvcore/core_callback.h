#pragma once
#include <cstdint>

#include "qvcore/global_names_switch.h"

namespace qvcore {

// The one call signature of both directions: the core's export PluginCoreCallback and the
// module's export PluginHookCallback.
using CoreCallbackFn = int32_t (*)(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

inline constexpr int32_t kHookMagic = 1100;

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::CoreCallbackFn;
using qvcore::kHookMagic;
#endif
