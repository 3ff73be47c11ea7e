#pragma once
// The channel format every instance starts with, fixed by the hook configuration, against the
// buses it starts with: the first layout the core offers.
#include <optional>
#include <string>

#include "qvcore/core_description.h"

// A warning, with the FixedChannelConfig to give, when the two differ and a mono or stereo
// configuration could make them agree; none otherwise.
std::optional<std::string> StartFormatMismatch(const std::string& hookConfig, const qvcore::CoreDescription& description);
