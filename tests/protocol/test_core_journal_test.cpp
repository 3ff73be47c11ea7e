#include <gtest/gtest.h>

#include <vector>

#include "byte_pattern.h"
#include "fake_hook.h"
#include "hook/call_core.h"
#include "qvcore/hook_callback_records.h"
#include "test_core_client.h"

using namespace qvcore;

namespace {

std::vector<uint8_t> RecordBytes(const TestCoreCall& call)
{
    return {call.record, call.record + call.recordSize};
}

class TestCoreJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.loaded());
        OpenInstanceRecord open = hook.openRecord(&coreInstance);
        core.coreCallback()(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, &open);
        ASSERT_NE(coreInstance, nullptr);
        core.control().clearJournal();
    }

    TestCoreClient core;
    FakeHook hook;
    void* coreInstance = nullptr;
    InstanceLock lock;
};

// Requests whose records the test core only journals (it acts on the pointers in the others).
TEST_F(TestCoreJournal, CoreCallCarriesMagicArgumentsAndRecordBytesExactly)
{
    const CoreOpcode opcodes[] = {
        CoreOpcode::GetParameterCount, CoreOpcode::GetParameterValue, CoreOpcode::SetParameterValue,
        CoreOpcode::SetSampleRateAndFormat, CoreOpcode::GetLatency, CoreOpcode::GetTailLength,
        // HostMidiEvents is left out: the core reads the events its record points to, and a byte
        // pattern points nowhere.
        CoreOpcode::SetActive, CoreOpcode::Process,
        CoreOpcode::EditorRequest, CoreOpcode::KeyEvent, CoreOpcode::WheelEvent,
        CoreOpcode::GetIndexedValue, CoreOpcode::GetIndexedText, CoreOpcode::BindDocumentController,
        CoreOpcode::DebugTransportData, CoreOpcode::DebugTransportBuffer, CoreOpcode::PresetRequest,
    };
    std::lock_guard<InstanceLock> held(lock);
    for (const CoreOpcode opcode : opcodes) {
        const int seed = static_cast<int>(opcode);
        const std::vector<uint8_t> sent = BytePattern(coreRecordSize(opcode), seed);
        std::vector<uint8_t> record = sent;
        callCore(lock, core.coreCallback(), coreInstance, opcode, 7 + seed, record.data());

        const std::vector<TestCoreCall> journal = core.journal();
        ASSERT_FALSE(journal.empty());
        const TestCoreCall& call = journal.back();
        EXPECT_EQ(call.direction, TestCoreDirection::ToCore);
        EXPECT_EQ(call.magic, kHookMagic);
        EXPECT_EQ(call.opcode, seed);
        EXPECT_EQ(call.arg, static_cast<uint32_t>(7 + seed));
        EXPECT_EQ(call.instance, coreInstance);
        EXPECT_EQ(call.data, record.data());
        EXPECT_EQ(RecordBytes(call), sent) << "opcode " << seed;
    }
}

TEST_F(TestCoreJournal, CallWithoutRecordJournalsNoBytes)
{
    callCore(lock, core.coreCallback(), coreInstance, CoreOpcode::Initialize, 1, nullptr);

    const std::vector<TestCoreCall> journal = core.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].opcode, static_cast<int32_t>(CoreOpcode::Initialize));
    EXPECT_EQ(journal[0].data, nullptr);
    EXPECT_EQ(journal[0].recordSize, 0u);
}

TEST_F(TestCoreJournal, CallbackCarriesMagicHookAndRecordBytesOnEitherThread)
{
    const std::thread::id testThread = std::this_thread::get_id();
    for (const bool onOtherThread : {false, true}) {
        hook.calls.clear();
        core.control().clearJournal();
        const std::vector<uint8_t> sent = BytePattern(sizeof(ParameterGestureRecord), onOtherThread ? 2 : 1);
        core.control().addCallback(CoreOpcode::GetLatency, HookOpcode::ParameterGesture, 5, sent.data(),
                                   static_cast<uint32_t>(sent.size()), onOtherThread);
        hook.answer = onOtherThread ? 7 : 0;
        hook.onCall = [](void* data) { static_cast<ParameterGestureRecord*>(data)->index = 99; };

        SampleCountRecord latency{};
        callCore(lock, core.coreCallback(), coreInstance, CoreOpcode::GetLatency, 0, &latency);

        ASSERT_EQ(hook.calls.size(), 1u);
        const FakeHook::Call& received = hook.calls[0];
        EXPECT_EQ(received.magic, kHookMagic);
        EXPECT_EQ(received.opcode, static_cast<int32_t>(HookOpcode::ParameterGesture));
        EXPECT_EQ(received.arg, 5u);
        EXPECT_EQ(received.record, sent);
        EXPECT_EQ(received.thread != testThread, onOtherThread);

        // The journal keeps the record as the hook left it, and the hook's answer.
        const std::vector<TestCoreCall> journal = core.journal();
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[1].direction, TestCoreDirection::ToHook);
        EXPECT_EQ(journal[1].instance, &hook);
        EXPECT_EQ(journal[1].result, hook.answer);
        EXPECT_EQ(journal[1].recordAs<ParameterGestureRecord>().index, 99);
    }
}

// The hook's own lock is free while the core runs: a callback from another thread can take it
// even though the caller held it twice, and the caller holds it twice again afterwards.
TEST_F(TestCoreJournal, CallbackFromAnotherThreadTakesTheLockTheCallerHeldTwice)
{
    const std::thread::id callerThread = std::this_thread::get_id();
    int32_t callerDepthInCore = -1;
    int32_t depthInCallback = -1;
    hook.onCall = [&](void*) {
        if (std::this_thread::get_id() == callerThread) {
            callerDepthInCore = lock.depthHeldByThisThread();
        } else if (callerDepthInCore == 0) {  // taking a lock the caller still held would never end
            std::lock_guard<InstanceLock> guard(lock);
            depthInCallback = lock.depthHeldByThisThread();
        }
    };
    // First a callback on the caller's thread that sees what it holds, then one from another thread.
    core.control().addCallback(CoreOpcode::ChannelNameChanged, HookOpcode::Opcode3, 0, nullptr, 0, false);
    ChannelNameRecord request{};
    core.control().addCallback(CoreOpcode::ChannelNameChanged, HookOpcode::GetChannelName, 0, &request,
                               sizeof request, true);

    lock.reacquire(2);
    callCore(lock, core.coreCallback(), coreInstance, CoreOpcode::ChannelNameChanged, 1, nullptr);
    const int32_t depthAfterCall = lock.releaseAllHeldByThisThread();

    EXPECT_EQ(callerDepthInCore, 0);
    EXPECT_EQ(depthInCallback, 1);
    EXPECT_EQ(depthAfterCall, 2);
    EXPECT_EQ(hook.calls.size(), 2u);
}

}  // namespace
