#pragma once
// Stands in for a PluginHook on the other side of the test core: its address goes into the
// OpenInstanceRecord, and its callback notes what the core sent.
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "qvcore/instance_records.h"

struct FakeHook {
    struct Call {
        int32_t magic;
        int32_t opcode;
        uint32_t arg;
        std::vector<uint8_t> record;  // as it arrived, the bytes the opcode's record has
        std::thread::id thread;
    };

    std::mutex mutex;
    std::vector<Call> calls;
    int32_t answer = 0;
    std::function<void(void* data)> onCall;  // runs after the call was noted

    static int32_t callback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

    // An OpenInstanceRecord naming this hook, its callback and where the core writes its handle.
    qvcore::OpenInstanceRecord openRecord(void** instanceHandle);
};
