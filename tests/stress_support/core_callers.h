#pragma once
// A core calling the hook back from threads of its own, as the stress programs drive it: each
// thread makes begin, change, end cycles on its own parameter and, between them, one request of
// its own kind (host information, channel name, latency change, editor resize).
#include <atomic>
#include <cstdint>

#include "qvcore/core_callback.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"

// How the core reaches one hook instance: what it was given when the instance was opened.
struct CoreSide {
    qvcore::CoreCallbackFn callback;
    void* hook;

    static CoreSide Of(const qvcore::OpenInstanceRecord& open) { return {open.hookCallback, open.hook}; }
    int32_t call(qvcore::HookOpcode opcode, uint32_t arg, void* record) const
    {
        return callback(qvcore::kHookMagic, static_cast<int32_t>(opcode), arg, hook, record);
    }
};

// What one core thread sent and what it was answered.
struct CallerTally {
    int gestures = 0;  // begin, change, end cycles on the thread's own parameter
    int unanswered = 0;
    int hostInfoAnswers = 0;
    int hostInfoWithName = 0;
    int channelNameAnswers = 0;
    int latencyChanges = 0;
    int32_t lastLatency = -1;
    int resizesDone = 0;
    int resizesDeclined = 0;
};

inline constexpr int kCoreCallerThreads = 4;

// The plain value of a thread's change in cycle `sequence`: a whole number of thousandths.
inline float GestureValue(int sequence) { return static_cast<float>(sequence % 1000) / 1000.0f; }

// Thread `t` (0 to 3) until stop is set.
inline CallerTally RunCoreCaller(const CoreSide& core, int t, const std::atomic<bool>& stop)
{
    CallerTally tally;
    while (!stop.load()) {
        const int sequence = tally.gestures;
        qvcore::ParameterGestureRecord begin{static_cast<int32_t>(qvcore::ParameterGesture::Begin), t, 0.0f};
        qvcore::ParameterGestureRecord change{static_cast<int32_t>(qvcore::ParameterGesture::Change), t,
                                              GestureValue(sequence)};
        qvcore::ParameterGestureRecord end{static_cast<int32_t>(qvcore::ParameterGesture::End), t, 0.0f};
        const bool answered = core.call(qvcore::HookOpcode::ParameterGesture, 0, &begin) == 0 &&
                              core.call(qvcore::HookOpcode::ParameterGesture, 0, &change) == 0 &&
                              core.call(qvcore::HookOpcode::ParameterGesture, 0, &end) == 0;
        tally.unanswered += answered ? 0 : 1;
        ++tally.gestures;
        switch (t) {
        case 0: {
            qvcore::HostInfoRecord info{};
            tally.hostInfoAnswers += core.call(qvcore::HookOpcode::GetHostInfo, 0, &info) == 0 ? 1 : 0;
            tally.hostInfoWithName += info.name && info.nameLength > 0 ? 1 : 0;
            break;
        }
        case 1: {
            qvcore::ChannelNameRecord name{};
            tally.channelNameAnswers += core.call(qvcore::HookOpcode::GetChannelName, 0, &name) == 0 ? 1 : 0;
            break;
        }
        case 2: {
            qvcore::CoreChangedRecord latency{16 + sequence % 7};
            if (core.call(qvcore::HookOpcode::CoreChanged, qvcore::kCoreChangedLatency, &latency) == 0) {
                ++tally.latencyChanges;
                tally.lastLatency = latency.value;
            }
            break;
        }
        default: {
            qvcore::EditorSizeRecord size{400 + sequence % 50, 300};
            const int32_t answer = core.call(qvcore::HookOpcode::ResizeEditor, 0, &size);
            tally.resizesDone += answer == static_cast<int32_t>(qvcore::HookResult::Done) ? 1 : 0;
            tally.resizesDeclined += answer == static_cast<int32_t>(qvcore::HookResult::Declined) ? 1 : 0;
            break;
        }
        }
    }
    return tally;
}
