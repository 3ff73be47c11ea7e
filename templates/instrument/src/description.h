#pragma once
#include "qvcore/core_description.h"

// The state's layout: raise the version whenever the saved bytes change meaning, and convert the
// older versions in DrumKit::loadRawState. Version 1 had no Decay.
inline constexpr uint32_t kStateLayoutId = 0x4D794472;  // 'MyDr'
inline constexpr uint32_t kStateLayoutVersion = 2;

void DescribeProduct(qvcore::CoreDescription& description);
