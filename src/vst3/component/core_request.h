#pragma once
// How the parameter table reaches the core: the owning component binds its callCore.
#include <cstdint>
#include <functional>

#include "qvcore/core_opcodes.h"

// (opcode, arg, data) -> the core's answer, 0 meaning success.
using CoreRequest = std::function<int32_t(qvcore::CoreOpcode opcode, uint32_t arg, void* data)>;
