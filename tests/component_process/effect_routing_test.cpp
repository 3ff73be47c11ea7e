// The core's edit gestures and latency changes on their way to the host, and the audio path's
// promise to neither allocate nor wait for the instance lock.
#include <chrono>
#include <future>
#include <thread>

#include "component_process/effect_fixture.h"
#include "process_support/recording_controller.h"
#include "public.sdk/source/common/memorystream.h"
#include "support/allocation_counter.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Hangs callbacks on core requests, so that a tail query or a state restore sets them off, and
// compares the calls a RecordingController received, in order. SetUp() connects a new controller
// and then clears the journal, which leaves only the test's own requests to count. The last two
// tests send one RepeatedEffectBlock over and over, first under an allocation counter, then while
// another thread holds the instance lock.
class EffectRouting : public EffectProcess {
protected:
    void SetUp() override
    {
        EffectProcess::SetUp();
        controller_ = owned(new RecordingController);
        controller_->connectTo(*component_);
        Core().clearJournal();
    }

    // The core sends the gestures from a thread of its own the next time it is asked its tail.
    static void CoreSendsGesturesOnItsThread(const std::vector<ParameterGestureRecord>& gestures)
    {
        // Gestures are added one by one in list order, and the expected handler calls rely on that
        // order. The final true asks for the core's own thread.
        for (const ParameterGestureRecord& gesture : gestures)
            Core().addCallback(CoreOpcode::GetTailLength, HookOpcode::ParameterGesture, 0, &gesture, sizeof gesture, true);
    }

    IPtr<RecordingController> controller_;
};

// The value is in the parameter's plain units; begin and end carry none, hence the default.
ParameterGestureRecord Gesture(ParameterGesture gesture, int32_t index, float value = 0.0f)
{
    return {static_cast<int32_t>(gesture), index, value};
}

// A host expects each perform between a begin and an end, so a lone change gets both added, while
// one inside an open gesture does not. Plain values become normalised ones: 0.5 on -1 to 1 gives
// 0.75, and 2.5 on 0 to 10 gives 0.25.
TEST_F(EffectRouting, CoreGesturesReachTheHandlerAsEditsOfTheMappedParameter)
{
    using G = ParameterGesture;
    struct Case {
        const char* name;
        std::vector<ParameterGestureRecord> gestures;
        std::vector<HandlerCall> expected;
    };
    const Case cases[] = {
        {"change without begin is a whole edit",
         {Gesture(G::Change, 1, 0.5f)},
         {{HandlerCall::Begin, 1, 0}, {HandlerCall::Perform, 1, 0.75}, {HandlerCall::End, 1, 0}}},
        {"changes inside a gesture are performed alone",
         {Gesture(G::Begin, 0), Gesture(G::Change, 0, 2.5f), Gesture(G::Change, 0, 10.0f), Gesture(G::End, 0)},
         {{HandlerCall::Begin, 0, 0}, {HandlerCall::Perform, 0, 0.25}, {HandlerCall::Perform, 0, 1.0},
          {HandlerCall::End, 0, 0}}},
        {"a closed gesture makes the next change whole again",
         {Gesture(G::Begin, 0), Gesture(G::End, 0), Gesture(G::Change, 0, 5.0f)},
         {{HandlerCall::Begin, 0, 0}, {HandlerCall::End, 0, 0}, {HandlerCall::Begin, 0, 0},
          {HandlerCall::Perform, 0, 0.5}, {HandlerCall::End, 0, 0}}},
        {"unknown parameters and gestures are ignored",
         {Gesture(G::Begin, 99), Gesture(G::Change, -1, 1.0f), {7, 0, 1.0f}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for every case, on top of the framework's own call, so that each starts with a
        // controller that has recorded nothing.
        SetUp();
        CoreSendsGesturesOnItsThread(c.gestures);
        // Called for its side effect of releasing the gestures. The check right after it relies on
        // their having been handled by the time it returns.
        component_->getTailSamples();
        EXPECT_EQ(controller_->calls(), c.expected);
    }
}

TEST_F(EffectRouting, GesturesWhileAStateIsRestoredReachNoHandler)
{
    const char payload[] = "core state";
    Core().setStatePayload(payload, sizeof payload);
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    ASSERT_EQ(component_->getState(stream), kResultOk);
    // Saving left the position at the end of the stream, and the restore has to read from the
    // start.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    for (const ParameterGestureRecord& gesture : {Gesture(ParameterGesture::Begin, 0), Gesture(ParameterGesture::Change, 1, 0.0f)})
        Core().addCallback(CoreOpcode::StateTransfer, HookOpcode::ParameterGesture, 0, &gesture, sizeof gesture, true);

    EXPECT_EQ(component_->setState(stream), kResultOk);
    // Without a transfer no gesture would have fired, and the empty call list below would prove
    // nothing.
    EXPECT_GE(Core().callCount(CoreOpcode::StateTransfer), 1);
    EXPECT_TRUE(controller_->calls().empty());

    // The begin gesture left no open mark: a change afterwards is a whole edit.
    CoreSendsGesturesOnItsThread({Gesture(ParameterGesture::Change, 0, 10.0f)});
    component_->getTailSamples();
    EXPECT_EQ(controller_->calls(), (std::vector<HandlerCall>{{HandlerCall::Begin, 0, 0},
                                                             {HandlerCall::Perform, 0, 1.0},
                                                             {HandlerCall::End, 0, 0}}));
}

TEST_F(EffectRouting, ALatencyChangeIsStoredAndRestartsTheComponentOnlyWhenAnnounced)
{
    // Sent with 0 in place of kCoreChangedLatency: the flag decides, not the number in the record,
    // so 500 is dropped.
    const CoreChangedRecord ignored{500};
    Core().addCallback(CoreOpcode::GetTailLength, HookOpcode::CoreChanged, 0, &ignored, sizeof ignored, true);
    component_->getTailSamples();
    EXPECT_NE(component_->getLatencySamples(), 500u);
    EXPECT_TRUE(controller_->calls().empty());

    const CoreChangedRecord latency{321};
    // The same latency twice gives two restarts; an announcement is passed on even when the value
    // did not change.
    for (int repeat = 0; repeat < 2; ++repeat)
        Core().addCallback(CoreOpcode::GetTailLength, HookOpcode::CoreChanged, kCoreChangedLatency, &latency,
                           sizeof latency, true);
    component_->getTailSamples();
    EXPECT_EQ(component_->getLatencySamples(), 321u);
    const HandlerCall restart{HandlerCall::Restart, 0, static_cast<double>(kLatencyChanged)};
    EXPECT_EQ(controller_->calls(), (std::vector<HandlerCall>{restart, restart}));
}

// A block as a host sends it over and over: parameter changes, a process context, audio.
struct RepeatedEffectBlock {
    // The block's data points at this object's own changes and context, so the object must stay
    // where it was built; a copy would still point into the first one.
    RepeatedEffectBlock() : block(kMaxBlock)
    {
        block.addInput(2);
        block.addInput(2);
        block.addOutput(2);
        changes.add(0, {{0, 0.1}, {10, 0.6}});
        changes.add(1, {{3, 0.9}});
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
        context.tempo = 128.0;
        ProcessData& processData = block.data();
        processData.inputParameterChanges = &changes;
        processData.processContext = &context;
    }

    AudioBlock block;
    HostParameterChanges changes;
    ProcessContext context{};
};

TEST_F(EffectRouting, WarmedUpBlocksAllocateNothing)
{
    RepeatedEffectBlock host;
    ProcessData& data = host.block.data();
    data.inputParameterChanges = &host.changes;
    data.processContext = &host.context;
    // Gives buffers that grow on first use the chance to reach their size before counting starts.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(component_->process(data), kResultOk);

    AllocationCounter counter;
    for (int i = 0; i < 200; ++i)
        component_->process(data);
    EXPECT_EQ(counter.allocations(), 0u);
    // 4 warm-up blocks and 200 counted ones, each fitting one slice. This shows that the quiet
    // loop really reached the core.
    EXPECT_EQ(Core().callCount(CoreOpcode::Process), 204);
}

TEST_F(EffectRouting, BlocksCompleteWhileAnotherThreadHoldsTheInstanceLock)
{
    RepeatedEffectBlock host;
    ProcessData& data = host.block.data();
    data.inputParameterChanges = &host.changes;
    data.processContext = &host.context;

    std::promise<void> held;
    std::promise<void> release;
    // The lock is taken on a separate thread and kept until release is set; held tells the test
    // when it is owned, so no block can slip through beforehand.
    std::thread holder([&] {
        std::lock_guard<InstanceLock> guard(component_->instanceLock());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();

    std::future<int> processed = std::async(std::launch::async, [&] {
        int done = 0;
        for (int i = 0; i < 50; ++i)
            done += component_->process(data) == kResultOk ? 1 : 0;
        return done;
    });
    // A path that waited for the lock would still be waiting when this bound runs out.
    const bool finished = processed.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Released before the result is fetched, so that even a process path stuck on the lock can end
    // and the test fails instead of hanging.
    release.set_value();
    holder.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(processed.get(), 50);
}

}  // namespace
