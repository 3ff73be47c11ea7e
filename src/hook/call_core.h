#pragma once
// The only way a hook instance calls its core.
#include <cstdint>

#include "hook/core_callback.h"
#include "hook/instance_lock.h"
#include "hook/protocol/core_opcodes.h"

// Calls the core with every level of the instance lock that the calling thread holds released,
// and takes them all back afterwards: the core may call back into the hook from any thread
// without deadlock, and the caller finds the lock as it left it. Without a core (core is null)
// nothing is called and the answer is the one that means failure for the opcode.
int32_t callCore(InstanceLock& lock, CoreCallbackFn core, void* coreInstance, CoreOpcode opcode, uint32_t arg,
                 void* data);
