#pragma once
// How the demo effect describes itself to the hook.
#include <cstdint>

#include "qvcore/core_description.h"

inline constexpr uint32_t kEffectStateMagic = 0x58464451;     // "QDFX" in the saved bytes
inline constexpr uint32_t kEffectStateLayoutId = 0x51444658;
inline constexpr uint32_t kEffectStateLayoutVersion = 1;

void DescribeEffect(qvcore::CoreDescription& description);
