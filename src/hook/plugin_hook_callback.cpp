// The one entry through which the core reaches a hook instance.
#include <cstdint>

#include "hook/plugin_hook.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/hook_callback_records.h"

using namespace qvcore;

namespace {

constexpr int32_t Result(HookResult result) { return static_cast<int32_t>(result); }

// Unchecked: the opcode alone decides which record type lies behind data, so a case naming the
// wrong type would read or write foreign memory.
template <typename Record>
Record& As(void* data)
{
    return *static_cast<Record*>(data);
}

// Turns a request into one virtual call on the hook and puts the answer back into the record, the
// result, or both. The entry point has already ruled out null pointers, except data for Opcode3,
// which reads only arg.
int32_t Dispatch(PluginHook& hook, HookOpcode opcode, uint32_t arg, void* data)
{
    switch (opcode) {
    case HookOpcode::ParameterGesture: {
        const auto& record = As<ParameterGestureRecord>(data);
        hook.parameterGesture(record.gesture, record.index, record.value);
        return Result(HookResult::Done);
    }
    case HookOpcode::CoreChanged:
        hook.coreChanged(arg, As<CoreChangedRecord>(data).value);
        return Result(HookResult::Done);
    case HookOpcode::Opcode3:
        hook.onHookOpcode3(arg);
        return Result(HookResult::Done);
    case HookOpcode::Opcode10:
        // The hook writes straight into the record, so the answer field may have changed even when
        // the result is Declined.
        return Result(hook.onHookOpcode10(As<HookOpcode10Record>(data).answer) ? HookResult::Done : HookResult::Declined);
    case HookOpcode::ResizeEditor: {
        const auto& size = As<EditorSizeRecord>(data);
        return Result(hook.resizeEditor(size.width, size.height) ? HookResult::Done : HookResult::Declined);
    }
    case HookOpcode::GetHostInfo:
        hook.getHostInfo(As<HostInfoRecord>(data));
        return Result(HookResult::Done);
    case HookOpcode::GetChannelName:
        hook.getChannelName(As<ChannelNameRecord>(data));
        return Result(HookResult::Done);
    case HookOpcode::Opcode14: {
        // The hook works on a copy that is written back after it returns; if it throws, the core's
        // record keeps its old contents.
        HookOpcode14Record reply = As<HookOpcode14Record>(data);
        hook.onHookOpcode14(reply);
        As<HookOpcode14Record>(data) = reply;
        return Result(HookResult::Done);
    }
    case HookOpcode::Opcode15: {
        const bool answer = hook.onHookOpcode15(data);
        // Written after the hook returns, so it replaces whatever the hook itself put in that
        // field. The result is Done for either answer.
        As<HookOpcode15Record>(data).answer = answer ? 1u : 0u;
        return Result(HookResult::Done);
    }
    case HookOpcode::Opcode16: {
        auto& record = As<HookOpcode16Record>(data);
        const bool answer = hook.onHookOpcode16(record.first, record.second, record.third, record.value, record.rest);
        record.answer = answer ? 1 : 0;
        return Result(HookResult::Done);
    }
    case HookOpcode::Opcode17: {
        auto& record = As<HookOpcode17Record>(data);
        // The record's flag is not a bool, so it goes through a local one and comes back as
        // exactly 0 or 1; first and second are changed in place.
        bool flag = record.flag != 0;
        hook.onHookOpcode17(flag, record.first, record.second);
        record.flag = flag ? 1 : 0;
        return Result(HookResult::Done);
    }
    case HookOpcode::GetOpenDuration:
        As<DurationRecord>(data).seconds = hook.openDuration();
        return Result(HookResult::Done);
    case HookOpcode::GetEditorOpenDuration:
        As<DurationRecord>(data).seconds = hook.editorOpenDuration();
        return Result(HookResult::Done);
    case HookOpcode::Opcode20:
        return Result(hook.onHookOpcode20() ? HookResult::Done : HookResult::Declined);
    case HookOpcode::Opcode21: {
        const auto& record = As<HookOpcode21Record>(data);
        return hook.onHookOpcode21(arg, record.requestCode, record.number, record.value);
    }
    // Reached by numbers that IsAccepted lets through but no case handles.
    default:
        return Result(HookResult::UnknownOpcode);
    }
}

// Numbers 6 to 9 are a gap in the range: 5 and 10 pass, 6 and 9 do not.
bool IsAccepted(int32_t opcode) { return opcode >= 0 && opcode <= kHighestHookOpcode && (opcode < 6 || opcode > 9); }

// These are answered before the pointer checks, so they succeed even with a null instance and a
// null record.
bool NeedsNothing(HookOpcode opcode)
{
    return opcode == HookOpcode::Opcode0 || opcode == HookOpcode::Opcode4 || opcode == HookOpcode::Opcode5;
}

}  // namespace

// The order of the checks decides which error the core sees: opcode 7 with a null instance gives
// UnknownOpcode, not NoInstance. Nothing is read through either pointer until all of them have
// passed.
extern "C" __declspec(dllexport) int32_t PluginHookCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                            void* instance, void* data)
{
    if (magic != kHookMagic) {
        return Result(HookResult::WrongMagic);
    }
    if (!IsAccepted(opcode)) {
        return Result(HookResult::UnknownOpcode);
    }
    const auto request = static_cast<HookOpcode>(opcode);
    if (NeedsNothing(request)) {
        return Result(HookResult::Done);
    }
    if (instance == nullptr) {
        return Result(HookResult::NoInstance);
    }
    if (data == nullptr && request != HookOpcode::Opcode3) {
        return Result(HookResult::NoRecord);
    }
    // An exception must not leave into the core, which cannot catch it: the request is declined.
    try {
        return Dispatch(*static_cast<PluginHook*>(instance), request, arg, data);
    } catch (...) {
        return Result(HookResult::Declined);
    }
}
