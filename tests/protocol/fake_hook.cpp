#include "fake_hook.h"

#include "qvcore/record_sizes.h"

using namespace qvcore;

int32_t FakeHook::callback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data)
{
    auto& hook = *static_cast<FakeHook*>(instance);
    Call call{magic, opcode, arg, {}, std::this_thread::get_id()};
    if (data) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Copied before onCall runs, so the note keeps the bytes as sent even when onCall edits
        // the record.
        call.record.assign(bytes, bytes + hookRecordSize(static_cast<HookOpcode>(opcode)));
    }
    {
        std::lock_guard<std::mutex> guard(hook.mutex);
        hook.calls.push_back(call);
    }
    // The mutex is already released, so onCall may block without holding up other callbacks.
    if (hook.onCall) {
        hook.onCall(data);
    }
    return hook.answer;
}

OpenInstanceRecord FakeHook::openRecord(void** instanceHandle)
{
    OpenInstanceRecord record{};
    record.hookCallback = &FakeHook::callback;
    record.hook = this;
    std::strcpy(record.corePath, "test_core.dll");
    record.formatCode = static_cast<int32_t>(PluginFormat::Vst3);
    record.instanceHandle = instanceHandle;
    record.sampleRate = 44100.0f;
    record.channelFormat = 1;
    return record;
}
