/*
 * Calls the hook's callback entry point as the core would, with a magic, an opcode, an instance
 * and a raw record, then checks the result code and the bytes left behind. The tests open a
 * PluginHook and call PluginHookCallback directly, except the last, where the test core calls back
 * while a request from the hook is still running. Buffers are prefilled where a test must tell
 * written bytes from untouched ones. The fixture resets the core and its journal before each test,
 * so the journal holds just what the test itself caused.
 */
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "hook/plugin_hook.h"
#include "hook_instance_fixture.h"

using namespace qvcore;

// C linkage keeps the parameter types out of the symbol name, so a changed definition would still
// link against this line. Keep the two in step by hand.
extern "C" int32_t PluginHookCallback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

namespace {

using CallbackDispatchTest = HookInstanceTest;

// Nonzero, so that a zero written by the callback stands out from a byte it never touched.
constexpr uint8_t kFill = 0xAB;

struct DispatchCase {
    int32_t magic;
    int32_t opcode;
    bool withInstance;
    bool withRecord;
    int32_t expected;
    // Copied into the first four bytes of the record for every case; it stays zero unless a row
    // sets it.
    uint32_t requestCode = 0;  // opcode 21 only
};

// The rows pin the order of the checks: magic (1), opcode (2), instance (3), record (4). Magic
// 1099 with unknown opcode 99 and null pointers gives 1, and opcode 22 with null pointers gives 2,
// so the earlier check decides. Opcodes 0, 4 and 5 succeed without an instance or a record, while
// opcode 3 needs the instance but accepts a null record.
TEST_F(CallbackDispatchTest, ChecksInOrderAndAnswersPerOpcode)
{
    const std::vector<DispatchCase> cases = {
        {1099, 13, true, true, 1},     {1099, 99, false, false, 1}, {1100, 22, false, false, 2},
        {1100, -1, true, true, 2},     {1100, 6, true, true, 2},    {1100, 7, true, true, 2},
        {1100, 8, true, true, 2},      {1100, 9, false, false, 2},  {1100, 0, false, false, 0},
        {1100, 4, false, false, 0},    {1100, 5, false, false, 0},  {1100, 1, false, true, 3},
        {1100, 3, false, false, 3},    {1100, 13, true, false, 4},  {1100, 1, true, false, 4},
        {1100, 3, true, false, 0},     {1100, 1, true, true, 0},    {1100, 2, true, true, 0},
        {1100, 10, true, true, 0},     {1100, 11, true, true, 7},   {1100, 12, true, true, 0},
        {1100, 13, true, true, 0},     {1100, 14, true, true, 0},   {1100, 15, true, true, 0},
        {1100, 16, true, true, 0},     {1100, 17, true, true, 0},   {1100, 18, true, true, 0},
        {1100, 19, true, true, 0},     {1100, 20, true, true, 7},   {1100, 21, true, true, 5},
        {1100, 21, true, true, 5, 0x70400004},
    };
    PluginHook hook(44100.0f, 1, false);
    for (const DispatchCase& c : cases) {
        // A fresh zeroed buffer per case, so that what one opcode writes is not input to the next.
        std::array<uint8_t, 256> record{};
        std::memcpy(record.data(), &c.requestCode, sizeof c.requestCode);
        const int32_t result = PluginHookCallback(c.magic, c.opcode, 0, c.withInstance ? &hook : nullptr,
                                                  c.withRecord ? record.data() : nullptr);
        EXPECT_EQ(result, c.expected) << "magic " << c.magic << " opcode " << c.opcode << " instance "
                                      << c.withInstance << " record " << c.withRecord;
    }
    EXPECT_EQ(Core().journalSize(), 1) << "only the opening reached the core";
}

// Record must be trivially copyable, because memset overwrites its whole storage.
template <typename Record>
Record Filled()
{
    Record record;
    std::memset(&record, kFill, sizeof record);
    return record;
}

TEST_F(CallbackDispatchTest, ChannelNameUnknownWritesOnlyTheFlag)
{
    PluginHook hook(44100.0f, 1, false);
    auto record = Filled<ChannelNameRecord>();
    ASSERT_EQ(PluginHookCallback(1100, 13, 0, &hook, &record), 0);
    EXPECT_EQ(record.known, 0);
    const auto untouched = Filled<ChannelNameRecord>();
    // Comparing from byte 4 skips the flag. With no name set, the pointer and the length must keep
    // the fill pattern, so a reader has to test the flag first.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(&record) + 4,
                          reinterpret_cast<const uint8_t*>(&untouched) + 4, sizeof record - 4),
              0);
}

TEST_F(CallbackDispatchTest, ChannelNameKnownPointsIntoTheInstance)
{
    PluginHook hook(44100.0f, 1, false);
    hook.setChannelName(std::string("Strings"));
    auto record = Filled<ChannelNameRecord>();
    ASSERT_EQ(PluginHookCallback(1100, 13, 0, &hook, &record), 0);
    EXPECT_EQ(record.known, 1);
    // Built from pointer and length, so the test does not count on a terminator. The hook must
    // still be alive here, as the bytes belong to it.
    EXPECT_EQ(std::string(record.bytes, record.length), "Strings");
}

TEST_F(CallbackDispatchTest, HostInfoFallsBackToTheLowerCasedProgramName)
{
    PluginHook hook(44100.0f, 1, false);
    auto record = Filled<HostInfoRecord>();
    ASSERT_EQ(PluginHookCallback(1100, 12, 0, &hook, &record), 0);
    // This is the file name of the running test program, so renaming the test executable means
    // changing this text.
    EXPECT_EQ(std::string(record.name, record.nameLength), "hook_instance_tests.exe");
    EXPECT_EQ(record.zero, 0);
    EXPECT_EQ(record.offersExtension, 0);

    hook.setHostName("Cubase");
    ASSERT_EQ(PluginHookCallback(1100, 12, 0, &hook, &record), 0);
    EXPECT_EQ(std::string(record.name, record.nameLength), "Cubase");
}

struct AnswerCase {
    int32_t opcode;
    size_t offset;
    uint32_t expected;  // the uint32 at offset after the call
};

// Each row reads four bytes back from a buffer filled with 0xAB. For opcode 10 the value
// 0xABABAB00 means that, on a little-endian machine, the byte at offset 0 was cleared and the
// three after it were left alone; 0 means that all four were written.
TEST_F(CallbackDispatchTest, FixedAnswersLandAtTheirOffsets)
{
    // A plain hook: no value (14), false (15, 16), a zero byte (10), {false, 0, 0} over whatever
    // the core's record held (17).
    const std::vector<AnswerCase> cases = {
        {10, 0, 0xABABAB00u}, {14, 8, 0xABABAB00u}, {15, 156, 0u}, {16, 24, 0u},
        {17, 0, 0u},          {17, 4, 0u},          {17, 8, 0u},
    };
    PluginHook hook(44100.0f, 1, false);
    for (const AnswerCase& c : cases) {
        std::array<uint8_t, 256> record;
        record.fill(kFill);
        ASSERT_EQ(PluginHookCallback(1100, c.opcode, 0, &hook, record.data()), 0) << c.opcode;
        uint32_t value;
        std::memcpy(&value, record.data() + c.offset, sizeof value);
        EXPECT_EQ(value, c.expected) << "opcode " << c.opcode << " offset " << c.offset;
    }
}

TEST_F(CallbackDispatchTest, DurationsAreTheInstances)
{
    PluginHook hook(44100.0f, 1, false);
    // Starts negative, so that an answer of zero can be told from no answer.
    DurationRecord open{-1.0f};
    ASSERT_EQ(PluginHookCallback(1100, 18, 0, &hook, &open), 0);
    EXPECT_EQ(open.seconds, hook.openDuration());
    EXPECT_GE(open.seconds, 0.0f);
    DurationRecord editor{-1.0f};
    ASSERT_EQ(PluginHookCallback(1100, 19, 0, &hook, &editor), 0);
    EXPECT_EQ(editor.seconds, 0.0f);
}

TEST_F(CallbackDispatchTest, CallbackFromAnotherThreadDuringACoreCallCompletes)
{
    PluginHook hook(44100.0f, 1, false);
    const ChannelNameRecord empty{};
    // Arranges for the core to answer the name change with a GetChannelName callback before the
    // request returns.
    Core().addCallback(CoreOpcode::ChannelNameChanged, HookOpcode::GetChannelName, 0, &empty, sizeof empty, true);
    Core().clearJournal();
    {
        // Held twice by this thread: the core call must let go of both levels.
        std::lock_guard<InstanceLock> outer(hook.instanceLock());
        std::lock_guard<InstanceLock> inner(hook.instanceLock());
        hook.setChannelName(std::string("Drums"));
        // The levels released for the core call must be taken again before setChannelName returns,
        // or the two guards would unlock a lock this thread no longer holds.
        EXPECT_EQ(hook.instanceLock().depthHeldByThisThread(), 2);
    }
    // Without this flag the test would pass when no callback was made, since the checks in the
    // loop would not run.
    bool answered = false;
    TestCoreCall call;
    for (int32_t i = 0; Core().journalEntry(i, &call); ++i) {
        if (call.direction == TestCoreDirection::ToHook) {
            answered = true;
            EXPECT_EQ(call.result, 0);
            const auto record = call.recordAs<ChannelNameRecord>();
            EXPECT_EQ(record.known, 1);
            // Five letters of "Drums": the new name is already stored when the core is told of the
            // change.
            EXPECT_EQ(record.length, 5);
        }
    }
    EXPECT_TRUE(answered);
}

}  // namespace
