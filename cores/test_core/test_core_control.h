#pragma once
// How tests script test_core.dll: what it answers and writes per request, when it calls the
// hook back, and the journal of every call it took part in. The DLL exports PluginCoreCallback
// and TestCoreGetControl, which hands out the table below.
#include <cstdint>
#include <cstring>

#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/record_sizes.h"

enum class TestCoreDirection : int32_t {
    ToCore = 0,  // a request the core received; record as it arrived
    ToHook = 1,  // a call the core made back; record and result as the hook left them
};

// One journal entry. record holds the opcode's record (its fixed part for records that the
// sender extends); recordSize is 0 when data was null.
struct TestCoreCall {
    TestCoreDirection direction;
    int32_t magic;
    int32_t opcode;
    uint32_t arg;
    void* instance;
    void* data;
    int32_t result;  // ToHook only
    uint32_t recordSize;
    uint8_t record[qvcore::kLargestRecordSize];

    template <typename Record>
    Record recordAs() const
    {
        Record value{};
        std::memcpy(&value, record, sizeof value < recordSize ? sizeof value : recordSize);
        return value;
    }
};

inline constexpr int32_t kTestCoreMaxChannels = 24;
// Added by the core to every sample of the channel in its slot s, times s + 1 (see
// setProcessedChannels): far above any test signal, so each output tells the slot it sat in.
inline constexpr float kTestCoreSlotMark = 100000.0f;

// A Process request as it arrived: the channel pointers, the first sample of each buffer (0
// for a null pointer) and the transport. Slots past the processed channel count are not read.
struct TestCoreBlock {
    int32_t frameCount;
    int32_t mainCount;  // the processed channel count when the block came
    float* main[kTestCoreMaxChannels];
    float mainFirst[kTestCoreMaxChannels];
    int32_t extraOutputCount;
    float* extra[qvcore::kMaxProcessBuses][2];
    int32_t auxInputCount;
    int32_t auxChannels[qvcore::kMaxProcessBuses];
    float* aux[qvcore::kMaxProcessBuses][2];  // the first two channels of each auxiliary input
    float auxFirst[qvcore::kMaxProcessBuses][2];
    qvcore::TransportRecord transport;  // as the block's record pointed to it; zero for none
};

struct TestCoreControl {
    // Scripts, open instances and journal back to how the DLL was loaded.
    void (*reset)();

    // The answer to every later request of the opcode (default 0).
    void (*setAnswer)(qvcore::CoreOpcode opcode, int32_t answer);
    // Bytes written into the record of every later request of the opcode, at offset, after the
    // core's own handling. Ignored when they would reach past the record.
    void (*setRecordBytes)(qvcore::CoreOpcode opcode, uint32_t offset, const void* bytes, uint32_t size);

    // The description given for a format code (copied); null takes it away. A format code
    // without a description is refused with answer 1.
    void (*setDescription)(int32_t formatCode, const qvcore::CoreDescription* description);
    // The parameters: their number answers GetParameterCount, GetParameterDescriptions fills
    // the hook's array with as many as both sides have.
    void (*setParameters)(const qvcore::ParameterDescription* parameters, int32_t count);
    // The payload StateTransfer reports and writes. Writing it into a buffer that is too small
    // (or absent) sets the failure flag.
    void (*setStatePayload)(const void* bytes, int32_t size);
    // Copies the last state the core was given (StateTransfer reading, or LoadRawState) into
    // buffer, at most capacity bytes, and returns its full size (-1 when none was given).
    int32_t (*receivedState)(void* buffer, int32_t capacity);
    // Whether OpenInstance writes an instance handle (default yes; each open gets its own).
    void (*setWritesInstanceHandle)(bool writes);

    // When the core next receives trigger, it calls the hook instance that the request names
    // (for OpenInstance: the one being opened) with opcode, arg and a copy of record (null
    // when recordSize is 0): on the calling thread, or on a thread it starts and waits for.
    // Several callbacks for one trigger are made in the order they were added, once each.
    void (*addCallback)(qvcore::CoreOpcode trigger, qvcore::HookOpcode opcode, uint32_t arg, const void* record,
                        uint32_t recordSize, bool onOtherThread);

    int32_t (*journalSize)();
    // Copies entry index; false when there is none.
    bool (*journalEntry)(int32_t index, TestCoreCall* entry);
    // Requests of the opcode received since the journal was last cleared.
    int32_t (*callCount)(qvcore::CoreOpcode opcode);
    void (*clearJournal)();

    // Copies the events of the last HostMidiEvents request, at most capacity of them, and
    // returns how many it carried (-1 when none came since the last reset).
    int32_t (*receivedMidi)(uint32_t* words, uint32_t* offsets, int32_t capacity);

    // The window the core made for an instance's editor (the editor request's open kind, as a
    // child of the window it was given; returned with the size-changed kind, destroyed with the
    // close kind); null when there is none.
    void* (*editorWindow)(void* instance);

    // How many main channel slots the core reads and processes (default 0: it neither reads nor
    // touches a block, nor keeps it for lastBlock).
    // Processing adds kTestCoreSlotMark x (s + 1) to every sample of slot s; extra output i's
    // channel c counts as slot 2 + 2 i + c.
    void (*setProcessedChannels)(int32_t count);
    // The last Process request as it arrived while channels were processed; false when none came
    // since the reset.
    bool (*lastBlock)(TestCoreBlock* block);
};

using TestCoreControlFn = const TestCoreControl* (*)();
inline constexpr char kTestCoreFileName[] = "test_core.dll";
inline constexpr char kTestCoreControlExport[] = "TestCoreGetControl";
