#pragma once
// The number the view tells the core at open time about the host it runs in.
#include <cstdint>
#include <string_view>

#include "vst3/component/host_kind.h"

// executableName: the host executable's file name, already lower-cased.
int32_t EditorHostCode(std::string_view executableName, HostKind hostKind);
