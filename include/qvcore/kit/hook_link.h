#pragma once
// The way back from a core instance to its hook instance: the callback entry and the hook pointer
// the hook gave when it opened the instance. Calls may come from any thread, also from inside a
// request; they must stop when the instance is closed.
#include <cstdint>

#include "qvcore/core_callback.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/global_names_switch.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"

namespace qvcore {

class HookLink {
public:
    HookLink() = default;
    explicit HookLink(const OpenInstanceRecord& open) : callback_(open.hookCallback), hook_(open.hook) {}

    // An edit gesture on one of the core's parameters (from the core's editor); the hook passes it
    // on to the host. Change carries the new plain value.
    int32_t sendGesture(ParameterGesture gesture, int32_t index, float plain) const
    {
        ParameterGestureRecord record{static_cast<int32_t>(gesture), index, plain};
        return send(HookOpcode::ParameterGesture, 0, &record);
    }

    // The core's latency changed; the host is asked to restart processing.
    int32_t announceLatency(int32_t samples) const
    {
        CoreChangedRecord record{samples};
        return send(HookOpcode::CoreChanged, kCoreChangedLatency, &record);
    }

    // The editor wants another size (unscaled); Declined when the hook has no open editor.
    int32_t resizeEditor(int32_t width, int32_t height) const
    {
        EditorSizeRecord record{width, height};
        return send(HookOpcode::ResizeEditor, 0, &record);
    }

    // Any request by number, for what the helpers above do not cover. A HookResult, or the
    // hook's own code for the unnamed requests.
    int32_t send(HookOpcode opcode, uint32_t arg, void* record) const
    {
        if (callback_ == nullptr)
            return static_cast<int32_t>(HookResult::NoInstance);
        return callback_(kHookMagic, static_cast<int32_t>(opcode), arg, hook_, record);
    }

private:
    CoreCallbackFn callback_ = nullptr;
    void* hook_ = nullptr;
};

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::HookLink;
#endif
