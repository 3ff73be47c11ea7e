#pragma once
// The parameters that stand for MIDI controllers of instruments and MIDI effects.
#include <cstdint>

#include "vst3/component/parameter_entry.h"

// Controllers 0..127, then channel pressure (128) and pitch bend (129).
inline constexpr uint32_t kControllerProxyCount = 130;
inline constexpr uint32_t kChannelPressureProxy = 128;
inline constexpr uint32_t kPitchBendProxy = 129;

// Proxy n follows the core's parameters: its id is coreCount + n.
ParameterEntry ControllerProxyEntry(uint32_t n, uint32_t coreCount);
