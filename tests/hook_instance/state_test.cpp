/*
 * Saves and restores plug-in state through a hook instance and checks three things: the blob or
 * answer the hook gives, the requests that reach the test core, and the lines the hook logs.
 * Expected blobs are put together here from a header and a payload, then compared byte for byte.
 * The core's answers are steered beforehand by setting its payload or by overwriting bytes of the
 * records it writes back. Tests that count requests clear the journal once the hook exists, so
 * that only the save or restore is counted.
 */
#include <cstring>
#include <string>
#include <vector>

#include "qvcore/state_records.h"
#include "hook/state_blob.h"
#include "hook_instance_fixture.h"
#include "test_hook.h"

using namespace qvcore;

namespace {

using StateTest = HookInstanceTest;

// The size field is passed apart from the payload, so a header can disagree with the bytes behind
// it: 6 with "payload" still puts 7 bytes after the header.
std::vector<uint8_t> Blob(uint32_t id, uint32_t version, uint32_t sizeField, const std::string& payload)
{
    std::vector<uint8_t> blob(kStateBlobHeaderSize + payload.size());
    const StateBlobHeader header{id, version, sizeField};
    // The header is copied by its own size while the payload starts at kStateBlobHeaderSize, so
    // the two sizes must agree for the blob to have no gap or overlap.
    std::memcpy(blob.data(), &header, sizeof header);
    std::memcpy(blob.data() + kStateBlobHeaderSize, payload.data(), payload.size());
    return blob;
}

std::vector<uint8_t> ReceivedState()
{
    std::vector<uint8_t> bytes(256);
    const int32_t size = Core().receivedState(bytes.data(), static_cast<int32_t>(bytes.size()));
    // A negative answer becomes an empty vector, so a comparison with expected bytes fails cleanly
    // instead of resizing to a huge count.
    bytes.resize(size < 0 ? 0 : static_cast<size_t>(size));
    return bytes;
}

std::vector<StateTransferRecord> StateTransfers()
{
    std::vector<StateTransferRecord> transfers;
    // Keeps the order of the journal and drops other opcodes, so the tests can index the transfers
    // by their place in the exchange.
    for (const TestCoreCall& call : RequestsToCore())
        if (call.opcode == static_cast<int32_t>(CoreOpcode::StateTransfer))
            transfers.push_back(call.recordAs<StateTransferRecord>());
    return transfers;
}

TEST_F(StateTest, SavedBlobIsTheLayoutHeaderThenThePayload)
{
    TestHook hook;
    const std::string payload = "core state";
    Core().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));
    Core().clearJournal();
    const auto blob = hook.getPluginState();
    ASSERT_TRUE(blob);
    EXPECT_EQ(*blob, Blob(kStateLayoutId, kStateLayoutVersion, 10, payload));
    const auto transfers = StateTransfers();
    // A save takes two exchanges: the first learns the size, the second has the core write that
    // many bytes, here the 10 characters of "core state".
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].request, static_cast<int32_t>(StateTransferRequest::ReportSize));
    EXPECT_EQ(transfers[1].request, static_cast<int32_t>(StateTransferRequest::WritePayload));
    EXPECT_EQ(transfers[1].payloadSize, 10);
    EXPECT_TRUE(hook.lines.empty());
}

TEST_F(StateTest, EmptyPayloadGivesTheHeaderAloneWithoutAWriteRequest)
{
    TestHook hook;
    Core().setStatePayload("", 0);
    Core().clearJournal();
    const auto blob = hook.getPluginState();
    ASSERT_TRUE(blob);
    EXPECT_EQ(*blob, Blob(kStateLayoutId, kStateLayoutVersion, 0, ""));
    // The one transfer is the size query; with 0 bytes reported there is nothing to fetch.
    EXPECT_EQ(StateTransfers().size(), 1u);
}

TEST_F(StateTest, FailedOrBrokenSaveAnswersAreFailuresWithTheirLogLine)
{
    struct Case {
        const char* what;
        uint32_t offset;  // into the StateTransferRecord the core writes back
        int32_t value;
        std::string_view line;
    };
    const Case cases[] = {
        {"failure flag", offsetof(StateTransferRecord, failed), 1, StateLog::SizeQueryFailed},
        {"negative size", offsetof(StateTransferRecord, payloadSize), -5, StateLog::SizeQueryFailed},
        {"absurd size", offsetof(StateTransferRecord, payloadSize), kMaxStatePayloadSize + 1, StateLog::SizeQueryFailed},
    };
    for (const Case& c : cases) {
        // The reset comes before the hook is built, so the bytes overwritten for one case do not
        // reach the next.
        Core().reset();
        TestHook hook;
        // Only "failure flag" begins with 'f', so it overwrites one byte and the size cases
        // overwrite a whole int32. The single byte is the lowest of the value 1, which relies on
        // little-endian order.
        Core().setRecordBytes(CoreOpcode::StateTransfer, c.offset, &c.value, c.what[0] == 'f' ? 1 : 4);
        EXPECT_FALSE(hook.getPluginState()) << c.what;
        EXPECT_EQ(hook.lines, std::vector<std::string>{std::string(c.line)}) << c.what;
    }
}

TEST_F(StateTest, RestoredBlobsReachTheCoreAsPayloadOrWhole)
{
    const std::string payload = "payload";
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        CoreOpcode expectedRequest;  // CoreOpcode::Describe when the core must not be asked
        std::vector<uint8_t> expectedBytes;
    };
    const std::vector<uint8_t> current = Blob(kStateLayoutId, kStateLayoutVersion, 7, payload);
    const std::vector<uint8_t> older = Blob(kStateLayoutId, kStateLayoutVersion - 1, 7, payload);
    // The field says 6 while 7 bytes follow: identifier and version match, so the size alone sends
    // this blob down the raw path.
    const std::vector<uint8_t> shortSize = Blob(kStateLayoutId, kStateLayoutVersion, 6, payload);
    const std::vector<uint8_t> foreign = Blob(kStateLayoutId + 1, kStateLayoutVersion, 7, payload);
    const Case cases[] = {
        {"current layout", current, CoreOpcode::StateTransfer, {payload.begin(), payload.end()}},
        {"header only", Blob(kStateLayoutId, kStateLayoutVersion, 0, ""), CoreOpcode::Describe, {}},
        {"older version", older, CoreOpcode::LoadRawState, older},
        {"size field one short", shortSize, CoreOpcode::LoadRawState, shortSize},
        {"foreign identifier", foreign, CoreOpcode::LoadRawState, foreign},
    };
    for (const Case& c : cases) {
        Core().reset();
        TestHook hook;
        Core().clearJournal();
        EXPECT_TRUE(hook.setPluginState(c.blob.data(), c.blob.size())) << c.what;
        const auto requests = RequestsToCore();
        if (c.expectedRequest == CoreOpcode::Describe) {
            EXPECT_TRUE(requests.empty()) << c.what;
            // A header without payload is a successful restore that asks nothing of the core, so
            // there is no request or received state to look at.
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].opcode, static_cast<int32_t>(c.expectedRequest)) << c.what;
        // On the payload path the core gets the 7 bytes without the header; on the raw path it
        // gets the blob unchanged, header included.
        EXPECT_EQ(ReceivedState(), c.expectedBytes) << c.what;
        if (c.expectedRequest == CoreOpcode::StateTransfer) {
            const auto record = requests[0].recordAs<StateTransferRecord>();
            EXPECT_EQ(record.request, static_cast<int32_t>(StateTransferRequest::ReadPayload));
            EXPECT_EQ(record.payloadSize, 7);
            EXPECT_EQ(record.layoutVersion, static_cast<int32_t>(kStateLayoutVersion));
        }
        EXPECT_TRUE(hook.lines.empty()) << c.what;
    }
}

TEST_F(StateTest, RefusedRestoresAnswerFalseWithTheirLogLine)
{
    const std::vector<uint8_t> current = Blob(kStateLayoutId, kStateLayoutVersion, 1, "x");
    const std::vector<uint8_t> raw = Blob(kStateLayoutId + 1, kStateLayoutVersion, 1, "x");
    const uint8_t failed = 1;
    {
        TestHook hook;
        // The vector holds the complete blob, so the refusal comes from the length argument alone.
        EXPECT_FALSE(hook.setPluginState(current.data(), 11));
        EXPECT_EQ(hook.lines, std::vector<std::string>{std::string(StateLog::BlobTooShort)});
    }
    {
        TestHook hook;
        Core().setRecordBytes(CoreOpcode::StateTransfer, offsetof(StateTransferRecord, failed), &failed, 1);
        EXPECT_FALSE(hook.setPluginState(current.data(), current.size()));
        EXPECT_EQ(hook.lines, std::vector<std::string>{std::string(StateLog::PayloadLoadFailed)});
    }
    {
        TestHook hook;
        Core().setRecordBytes(CoreOpcode::LoadRawState, offsetof(RawStateRecord, failed), &failed, 1);
        // The foreign identifier leads to LoadRawState, so the StateTransfer override from the
        // block above plays no part in this answer.
        EXPECT_FALSE(hook.setPluginState(raw.data(), raw.size()));
        EXPECT_EQ(hook.lines, std::vector<std::string>{std::string(StateLog::RawLoadRefused)});
    }
}

}  // namespace
