#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "byte_pattern.h"
#include "fake_hook.h"
#include "qvcore/core_description.h"
#include "qvcore/state_records.h"
#include "test_core_client.h"

using namespace qvcore;

namespace {

class TestCoreScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(core.loaded()); }

    // The defaults suit requests made before an instance exists; tests that need one pass the
    // handle OpenInstance wrote.
    int32_t request(CoreOpcode opcode, void* data, void* instance = nullptr, uint32_t arg = 1)
    {
        return core.coreCallback()(kHookMagic, static_cast<int32_t>(opcode), arg, instance, data);
    }

    // Asks for a description the way a caller with a cache entry would: the core writes straight
    // into the entry, and only an answer of 0 marks it valid. The request holds a pointer into the
    // local entry, so it must not be used after this function returns.
    CachedCoreDescription describe(int32_t formatCode, int32_t* answer)
    {
        CachedCoreDescription entry{};
        DescribeRequest describeRequest{};
        describeRequest.formatCode = formatCode;
        describeRequest.description = &entry.description;
        *answer = request(CoreOpcode::Describe, &describeRequest);
        entry.valid = *answer == 0;
        return entry;
    }

    TestCoreClient core;
};

TEST_F(TestCoreScript, AnswersAsScriptedPerOpcode)
{
    core.control().setAnswer(CoreOpcode::GetLatency, 5);
    core.control().setAnswer(CoreOpcode::GetIndexedText, -3);
    struct Case {
        CoreOpcode opcode;
        int32_t answer;
    };
    // GetTailLength has no script and shows the default answer, 0.
    const Case cases[] = {{CoreOpcode::GetLatency, 5}, {CoreOpcode::GetIndexedText, -3}, {CoreOpcode::GetTailLength, 0}};
    for (const Case& c : cases) {
        // The core may read or write the whole record, so the buffer has the full size for its
        // opcode.
        std::vector<uint8_t> record(coreRecordSize(c.opcode));
        EXPECT_EQ(request(c.opcode, record.data()), c.answer) << static_cast<int>(c.opcode);
    }
    EXPECT_EQ(core.control().callCount(CoreOpcode::GetLatency), 1);
    core.control().clearJournal();
    // The counts follow the journal, so clearing it sets them back to 0.
    EXPECT_EQ(core.control().callCount(CoreOpcode::GetLatency), 0);
    EXPECT_EQ(core.control().journalSize(), 0);
}

TEST_F(TestCoreScript, WritesScriptedBytesInsideTheRecordOnly)
{
    const int32_t latency = 512;
    core.control().setRecordBytes(CoreOpcode::GetLatency, 0, &latency, sizeof latency);
    // The second script has to be dropped whole. Four bytes from offset 2 end at 6; cut to a
    // four-byte record, they would still turn the little-endian bytes 00 02 00 00 into 00 02 00
    // 02, and samples would no longer be 512.
    core.control().setRecordBytes(CoreOpcode::GetLatency, 2, &latency, sizeof latency);  // would reach past it
    const char text[] = "Chorus";
    // sizeof text counts the NUL, so seven bytes are written and the name ends by itself.
    core.control().setRecordBytes(CoreOpcode::GetIndexedText, offsetof(IndexedTextRecord, text), text, sizeof text);

    struct {
        SampleCountRecord record{};
        // Lies behind the record, so a write that runs over changes 0xAA.
        uint8_t guard[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    } latencyRequest;
    request(CoreOpcode::GetLatency, &latencyRequest.record);
    EXPECT_EQ(latencyRequest.record.samples, 512);
    EXPECT_EQ(latencyRequest.guard[0], 0xAA);

    IndexedTextRecord textRequest{};
    request(CoreOpcode::GetIndexedText, &textRequest);
    EXPECT_STREQ(textRequest.text, "Chorus");
}

TEST_F(TestCoreScript, DescribesEachFormatCodeAsScriptedAndRefusesOthers)
{
    CoreDescription vst3{};
    vst3.setText(DescriptionField::VendorName, "Vendor Three");
    vst3.setInt32(DescriptionField::DefaultEditorWidth, 640);
    CoreDescription vst2{};
    vst2.setText(DescriptionField::ProductName, "Product Two");
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &vst3);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst), &vst2);

    struct Case {
        PluginFormat format;
        const CoreDescription* expected;  // null: refused
    };
    // Unknown was given no description, so it must be refused and the zeroed entry must stay
    // empty.
    const Case cases[] = {{PluginFormat::Vst3, &vst3}, {PluginFormat::Vst, &vst2}, {PluginFormat::Unknown, nullptr}};
    for (const Case& c : cases) {
        int32_t answer = -1;
        const CachedCoreDescription entry = describe(static_cast<int32_t>(c.format), &answer);
        if (c.expected) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(std::memcmp(entry.description.bytes, c.expected->bytes, kCoreDescriptionSize), 0);
        } else {
            EXPECT_NE(answer, 0);
            EXPECT_EQ(entry.description.vendorName(), "");
        }
    }

    // A null description withdraws the one set above, and the same format is refused from here on.
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), nullptr);
    int32_t answer = 0;
    describe(static_cast<int32_t>(PluginFormat::Vst3), &answer);
    EXPECT_NE(answer, 0);
}

TEST_F(TestCoreScript, AnswersParameterCountAndFillsAsManyDescriptionsAsTheHookHasRoomFor)
{
    std::vector<ParameterDescription> parameters(2);
    std::strcpy(parameters[0].name, "Gain");
    std::strcpy(parameters[1].name, "Mix");
    core.control().setParameters(parameters.data(), 2);

    ParameterCountRecord count{};
    request(CoreOpcode::GetParameterCount, &count);
    EXPECT_EQ(count.count, 2);

    // One below and one above the two scripted parameters: with room for 1 only Gain may be
    // written, with room for 3 the last entry keeps its empty name.
    for (const int32_t room : {1, 3}) {
        std::vector<ParameterDescription> filled(room);
        ParameterDescriptionsRecord descriptions{};
        descriptions.count = room;
        descriptions.descriptions = filled.data();
        request(CoreOpcode::GetParameterDescriptions, &descriptions);
        EXPECT_STREQ(filled[0].name, "Gain");
        if (room == 3) {
            EXPECT_STREQ(filled[1].name, "Mix");
            EXPECT_STREQ(filled[2].name, "");
        }
    }
}

TEST_F(TestCoreScript, ReportsWritesAndReceivesStatePayloads)
{
    const std::vector<uint8_t> payload = BytePattern(40, 3);
    core.control().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));

    // The request field picks what a StateTransfer does: report the size, write the core's payload
    // into the caller's buffer, or read the caller's bytes.
    StateTransferRecord size{};
    size.request = static_cast<int32_t>(StateTransferRequest::ReportSize);
    request(CoreOpcode::StateTransfer, &size);
    EXPECT_EQ(size.payloadSize, 40);

    // The payload has 40 bytes, so 40 just fits and 39 is one too few. The short buffer must be
    // reported through the failed field, which starts at 0.
    for (const int32_t room : {40, 39}) {
        std::vector<uint8_t> buffer(room);
        StateTransferRecord write{};
        write.request = static_cast<int32_t>(StateTransferRequest::WritePayload);
        write.payloadSize = room;
        write.payload = buffer.data();
        request(CoreOpcode::StateTransfer, &write);
        EXPECT_EQ(write.failed != 0, room < 40);
        if (room == 40) {
            EXPECT_EQ(buffer, payload);
        }
    }

    // Before any state has arrived the answer is -1, which keeps "nothing received" apart from an
    // empty state of size 0.
    EXPECT_EQ(core.control().receivedState(nullptr, 0), -1);
    std::vector<uint8_t> stored = BytePattern(12, 4);
    StateTransferRecord read{};
    read.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
    read.payloadSize = 12;
    read.payload = stored.data();
    request(CoreOpcode::StateTransfer, &read);
    std::vector<uint8_t> received(12);
    EXPECT_EQ(core.control().receivedState(received.data(), 12), 12);
    EXPECT_EQ(received, stored);

    // Raw state arrives by another opcode but is read back through the same receivedState, where
    // it replaces the 12 bytes from before: the size is now 5.
    const std::vector<uint8_t> raw = BytePattern(5, 5);
    RawStateRecord rawRecord{};
    rawRecord.size = 5;
    rawRecord.bytes = raw.data();
    request(CoreOpcode::LoadRawState, &rawRecord);
    // Wiped first, so that bytes left from the earlier state cannot satisfy the comparison.
    received.assign(5, 0);
    EXPECT_EQ(core.control().receivedState(received.data(), 5), 5);
    EXPECT_EQ(received, raw);
}

TEST_F(TestCoreScript, OpensInstancesWithOwnHandlesUnlessToldNotTo)
{
    // Two hooks are open at once, so a callback sent to the wrong one would show up in
    // first.calls.
    FakeHook first;
    FakeHook second;
    void* firstHandle = nullptr;
    void* secondHandle = nullptr;
    OpenInstanceRecord open = first.openRecord(&firstHandle);
    request(CoreOpcode::OpenInstance, &open);
    open = second.openRecord(&secondHandle);
    request(CoreOpcode::OpenInstance, &open);
    EXPECT_NE(firstHandle, nullptr);
    EXPECT_NE(secondHandle, nullptr);
    EXPECT_NE(firstHandle, secondHandle);

    // Callbacks reach the hook the request names, and each scripted one is made once.
    core.control().addCallback(CoreOpcode::Initialize, HookOpcode::Opcode3, 1, nullptr, 0, false);
    // Two callbacks wait for the same opcode, and Initialize is then requested twice. If a
    // callback were repeated, second.calls would hold more than 2 entries; their order is the
    // order of adding.
    core.control().addCallback(CoreOpcode::Initialize, HookOpcode::Opcode4, 2, nullptr, 0, false);
    request(CoreOpcode::Initialize, nullptr, secondHandle);
    request(CoreOpcode::Initialize, nullptr, secondHandle);
    EXPECT_TRUE(first.calls.empty());
    ASSERT_EQ(second.calls.size(), 2u);
    EXPECT_EQ(second.calls[0].opcode, static_cast<int32_t>(HookOpcode::Opcode3));
    EXPECT_EQ(second.calls[1].opcode, static_cast<int32_t>(HookOpcode::Opcode4));

    // From here OpenInstance leaves the caller's handle alone, so thirdHandle keeps the null it
    // started with. This lets tests play a core that opens without giving a handle.
    core.control().setWritesInstanceHandle(false);
    FakeHook third;
    void* thirdHandle = nullptr;
    open = third.openRecord(&thirdHandle);
    request(CoreOpcode::OpenInstance, &open);
    EXPECT_EQ(thirdHandle, nullptr);
}

// The callback has to arrive while OpenInstance is still running, when the caller cannot count on
// its handle yet. The core can reach the hook all the same, because the open record itself names
// the hook and its callback.
TEST_F(TestCoreScript, CallsBackFromInsideOpenInstance)
{
    FakeHook hook;
    void* handle = nullptr;
    DurationRecord duration{};
    core.control().addCallback(CoreOpcode::OpenInstance, HookOpcode::GetOpenDuration, 0, &duration,
                               sizeof duration, false);
    OpenInstanceRecord open = hook.openRecord(&handle);
    request(CoreOpcode::OpenInstance, &open);
    ASSERT_EQ(hook.calls.size(), 1u);
    EXPECT_EQ(hook.calls[0].opcode, static_cast<int32_t>(HookOpcode::GetOpenDuration));
}

}  // namespace
