#pragma once
// How the demo synth describes itself to the hook.
#include <cstdint>

#include "qvcore/core_description.h"

inline constexpr uint32_t kSynthStateMagic = 0x4e534451;  // "QDSN" in the saved bytes
inline constexpr uint32_t kSynthStateLayoutId = 0x5144534e;
inline constexpr uint32_t kSynthStateLayoutVersion = 1;

void DescribeSynth(qvcore::CoreDescription& description);
