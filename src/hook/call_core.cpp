#include "hook/call_core.h"

namespace {

// Every request answers nonzero for failure, except GetIndexedText, where 0 means no text.
int32_t failureAnswer(CoreOpcode opcode)
{
    return opcode == CoreOpcode::GetIndexedText ? 0 : 1;
}

}  // namespace

int32_t callCore(InstanceLock& lock, CoreCallbackFn core, void* coreInstance, CoreOpcode opcode, uint32_t arg,
                 void* data)
{
    if (core == nullptr) {
        return failureAnswer(opcode);
    }
    const int32_t depth = lock.releaseAllHeldByThisThread();
    const int32_t result = core(kHookMagic, static_cast<int32_t>(opcode), arg, coreInstance, data);
    lock.reacquire(depth);
    return result;
}
