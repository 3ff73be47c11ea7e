#pragma once
// The scriptable core behind test_core.dll: answers requests as scripted, journals every call
// in both directions and makes the scripted calls back to the hook.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "qvcore/editor_records.h"
#include "test_core_control.h"

class TestCore {
public:
    static TestCore& get();

    int32_t handleRequest(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

    void reset();
    void setAnswer(qvcore::CoreOpcode opcode, int32_t answer);
    void setRecordBytes(qvcore::CoreOpcode opcode, uint32_t offset, const void* bytes, uint32_t size);
    void setDescription(int32_t formatCode, const qvcore::CoreDescription* description);
    void setParameters(const qvcore::ParameterDescription* parameters, int32_t count);
    void setStatePayload(const void* bytes, int32_t size);
    int32_t receivedState(void* buffer, int32_t capacity);
    int32_t receivedMidi(uint32_t* words, uint32_t* offsets, int32_t capacity);
    void* editorWindow(void* instance);
    void setProcessedChannels(int32_t count);
    bool lastBlock(TestCoreBlock* block);
    void setWritesInstanceHandle(bool writes);
    void addCallback(qvcore::CoreOpcode trigger, qvcore::HookOpcode opcode, uint32_t arg, const void* record,
                     uint32_t recordSize, bool onOtherThread);
    int32_t journalSize();
    bool journalEntry(int32_t index, TestCoreCall* entry);
    int32_t callCount(qvcore::CoreOpcode opcode);
    void clearJournal();

private:
    // What the core keeps of an opened instance to call its hook back.
    struct Instance {
        qvcore::CoreCallbackFn hookCallback;
        void* hook;
    };
    struct Callback {
        qvcore::CoreOpcode trigger;
        qvcore::HookOpcode opcode;
        uint32_t arg;
        std::vector<uint8_t> record;
        bool onOtherThread;
    };
    struct RecordWrite {
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };

    // Each runs with mutex_ held.
    void journalRequest(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);
    int32_t answerRequest(qvcore::CoreOpcode opcode, void* instance, void* data);
    int32_t describe(qvcore::DescribeRequest& request);
    void* openInstance(const qvcore::OpenInstanceRecord& record);
    void closeInstance(void* handle);
    void transferState(qvcore::StateTransferRecord& record);
    void processBlock(const qvcore::ProcessRecord& record);
    std::optional<Instance> findInstance(void* handle) const;
    std::vector<Callback> takeCallbacks(qvcore::CoreOpcode trigger);

    // Run without mutex_: the hook may call the core again from inside.
    void callBack(const Instance& target, Callback callback);
    void handleEditorRequest(void* instance, qvcore::EditorRequestRecord& record);

    std::mutex mutex_;
    std::map<qvcore::CoreOpcode, int32_t> answers_;
    std::map<qvcore::CoreOpcode, std::vector<RecordWrite>> recordWrites_;
    std::map<int32_t, qvcore::CoreDescription> descriptions_;
    std::optional<std::vector<qvcore::ParameterDescription>> parameters_;
    std::optional<std::vector<uint8_t>> statePayload_;
    std::optional<std::vector<uint8_t>> receivedState_;
    std::optional<std::vector<std::pair<uint32_t, uint32_t>>> receivedMidi_;  // word, offset
    bool writesInstanceHandle_ = true;
    std::vector<std::unique_ptr<Instance>> instances_;  // the handle of each is its address
    std::deque<Callback> callbacks_;
    std::vector<TestCoreCall> journal_;
    std::map<int32_t, int32_t> callCounts_;
    std::map<void*, void*> editorWindows_;  // per core instance handle
    int32_t processedChannels_ = 0;
    std::optional<TestCoreBlock> lastBlock_;
};
