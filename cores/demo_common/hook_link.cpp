/*
 * Reports edit gestures to the hook through its callback, and drops them when the link has none.
 */
#include "hook_link.h"

#include "qvcore/core_opcodes.h"

void HookLink::sendGesture(ParameterGesture gesture, int32_t index, float plain) const
{
    if (callback_ == nullptr)
        return;
    ParameterGestureRecord record{static_cast<int32_t>(gesture), index, plain};
    callback_(kHookMagic, static_cast<int32_t>(HookOpcode::ParameterGesture), 0, hook_, &record);
}
