#pragma once
// A few lines that say what a core's description makes of the product, printed by check-core
// before its checks: what a vendor meant to describe, seen the way the module reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "qvcore/core_description.h"

namespace HostTool {

std::vector<std::string> DescriptionSummary(const qvcore::CoreDescription& description, int32_t parameterCount);

}  // namespace HostTool
