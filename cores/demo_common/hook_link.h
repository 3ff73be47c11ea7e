#pragma once
// The way back from a core instance to its hook instance: the callback entry and the hook
// pointer the hook gave when it opened the instance.
#include <cstdint>

#include "qvcore/core_callback.h"
#include "qvcore/hook_callback_records.h"

class HookLink {
public:
    HookLink() = default;
    HookLink(CoreCallbackFn callback, void* hook) : callback_(callback), hook_(hook) {}

    // An edit gesture on one of the core's parameters; the hook passes it on to the host.
    void sendGesture(ParameterGesture gesture, int32_t index, float plain) const;

private:
    CoreCallbackFn callback_ = nullptr;
    void* hook_ = nullptr;
};
