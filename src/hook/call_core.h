#pragma once
// The only way a hook instance calls its core.
#include <cstdint>

#include "qvcore/core_callback.h"
#include "hook/instance_lock.h"
#include "qvcore/core_opcodes.h"

// Every request answers nonzero for failure, except GetIndexedText, where 0 means no text.
int32_t CoreFailureAnswer(qvcore::CoreOpcode opcode);

// Calls the core with every level of the instance lock that the calling thread holds released,
// and takes them all back afterwards: the core may call back into the hook from any thread
// without deadlock, and the caller finds the lock as it left it. Without a core (core is null)
// nothing is called and the answer is the one that means failure for the opcode. Inline: the
// audio thread calls it for every parameter change and block, and holds no level then.
inline int32_t callCore(InstanceLock& lock, qvcore::CoreCallbackFn core, void* coreInstance, qvcore::CoreOpcode opcode,
                        uint32_t arg, void* data)
{
    if (core == nullptr)
        return CoreFailureAnswer(opcode);
    const int32_t depth = lock.releaseAllHeldByThisThread();
    const int32_t result = core(qvcore::kHookMagic, static_cast<int32_t>(opcode), arg, coreInstance, data);
    if (depth != 0)
        lock.reacquire(depth);
    return result;
}
