// The two entries of test_core.dll: the core callback every core exports, and the control
// table through which tests script it.
#include "test_core.h"

using namespace qvcore;

namespace {

// The lambdas capture nothing, so they can serve as plain function pointers, and each passes its
// arguments to the one TestCore, which does its own locking. The entries are matched by position,
// so their order must follow the fields of TestCoreControl.
const TestCoreControl kControl{
    [] { TestCore::get().reset(); },
    [](CoreOpcode opcode, int32_t answer) { TestCore::get().setAnswer(opcode, answer); },
    [](CoreOpcode opcode, uint32_t offset, const void* bytes, uint32_t size) {
        TestCore::get().setRecordBytes(opcode, offset, bytes, size);
    },
    [](int32_t formatCode, const CoreDescription* description) {
        // A null description removes the one held for that format code.
        TestCore::get().setDescription(formatCode, description);
    },
    [](const ParameterDescription* parameters, int32_t count) { TestCore::get().setParameters(parameters, count); },
    [](const void* bytes, int32_t size) { TestCore::get().setStatePayload(bytes, size); },
    [](void* buffer, int32_t capacity) { return TestCore::get().receivedState(buffer, capacity); },
    [](bool writes) { TestCore::get().setWritesInstanceHandle(writes); },
    [](CoreOpcode trigger, HookOpcode opcode, uint32_t arg, const void* record, uint32_t recordSize,
       bool onOtherThread) { TestCore::get().addCallback(trigger, opcode, arg, record, recordSize, onOtherThread); },
    [] { return TestCore::get().journalSize(); },
    [](int32_t index, TestCoreCall* entry) { return TestCore::get().journalEntry(index, entry); },
    [](CoreOpcode opcode) { return TestCore::get().callCount(opcode); },
    [] { TestCore::get().clearJournal(); },
    [](uint32_t* words, uint32_t* offsets, int32_t capacity) {
        // Gives the number of events received, which may exceed capacity, or -1 when none have
        // been delivered.
        return TestCore::get().receivedMidi(words, offsets, capacity);
    },
    [](void* instance) { return TestCore::get().editorWindow(instance); },
    [](int32_t count) { TestCore::get().setProcessedChannels(count); },
    [](TestCoreBlock* block) { return TestCore::get().lastBlock(block); },
};

}  // namespace

// Requests for all instances reach the same TestCore; the instance handle only tells them apart
// inside it.
extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return TestCore::get().handleRequest(magic, opcode, arg, instance, data);
}

// The table has static storage, so the pointer holds for as long as the DLL stays loaded and the
// caller must not free it.
extern "C" __declspec(dllexport) const TestCoreControl* TestCoreGetControl()
{
    return &kControl;
}
