// The core calling back from four threads at once (edit gestures, host information, the channel
// name, latency changes, editor resizes) while the host thread processes blocks and saves and
// restores state. No deadlock, no crash, and every promised effect arrives.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "process_support/recording_controller.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "stress_support/core_callers.h"
#include "stress_support/gesture_stream_checker.h"
#include "stress_support/stress_run.h"

using namespace qvcore;

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kCoreThreads = kCoreCallerThreads;
constexpr int32 kBlock = 64;

class StressCallbacks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DescribeCoreOnce(BaseDescription());
        std::vector<ParameterDescription> parameters(kCoreThreads);
        for (ParameterDescription& parameter : parameters) {
            parameter.automatable = 1;
            parameter.maximum = 1.0f;
            parameter.curve = 1;
        }
        Core().setParameters(parameters.data(), kCoreThreads);
    }
    void SetUp() override
    {
        Core().clearJournal();
        component_ = MakeComponent();
        const std::vector<TestCoreCall> opens = RequestsToCore(CoreOpcode::OpenInstance);
        ASSERT_EQ(opens.size(), 1u);
        const OpenInstanceRecord open = opens[0].recordAs<OpenInstanceRecord>();
        core_ = CoreSide::Of(open);
        ASSERT_EQ(component_->initialize(&host_), kResultOk);
        controller_ = owned(new RecordingController);
        controller_->connectTo(*component_);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component_->setActive(true), kResultOk);
    }
    void TearDown() override
    {
        if (component_) {
            component_->setActive(false);
            component_->terminate();
        }
    }

    // The host thread's share: blocks, saves and (when asked) restores, until the time is up.
    int runHost(std::chrono::milliseconds duration, bool restore)
    {
        AudioBlock block(kBlock);
        block.addInput(2);
        block.addOutput(2);
        block.shareInputWithOutput(0);
        int failures = 0;
        const auto until = std::chrono::steady_clock::now() + duration;
        for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
            failures += component_->process(block.data()) == kResultOk ? 0 : 1;
            if (round % 8 == 0) {
                MemoryStream saved;
                failures += component_->getState(&saved) == kResultOk ? 0 : 1;
                if (restore) {
                    saved.seek(0, IBStream::kIBSeekSet, nullptr);
                    failures += component_->setState(&saved) == kResultOk ? 0 : 1;
                }
            }
            if (round % 64 == 0)
                Core().clearJournal();  // the test core keeps every request otherwise
        }
        return failures;
    }

    // The handler's calls are checked as they come: a long run makes billions of them.
    std::vector<CallerTally> stress(bool restore, int& hostFailures)
    {
        checker_ = GestureStreamChecker(restore ? GestureStreamChecker::Delivery::MayDrop
                                                : GestureStreamChecker::Delivery::Whole,
                                        kCoreThreads);
        controller_->streamTo([this](const HandlerCall& call) { checker_.take(call); });
        const std::chrono::milliseconds duration = StressDuration();
        const Watchdog watchdog("the callback stress", DeadlockLimit(duration));
        std::atomic<bool> stop{false};
        std::vector<CallerTally> tallies(kCoreThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kCoreThreads; ++t)
            threads.emplace_back([this, t, &stop, &tallies] { tallies[t] = RunCoreCaller(core_, t, stop); });
        hostFailures = runHost(duration, restore);
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
        return tallies;
    }

    HostApplication host_;
    CoreSide core_{};
    IPtr<VST3Plugin> component_;
    IPtr<RecordingController> controller_;
    GestureStreamChecker checker_{GestureStreamChecker::Delivery::Whole, kCoreThreads};
};

TEST_F(StressCallbacks, EveryGestureAndLatencyChangeArrivesWhileTheHostProcessesAndSaves)
{
    int hostFailures = 0;
    const std::vector<CallerTally> tallies = stress(false, hostFailures);
    EXPECT_EQ(hostFailures, 0);

    for (int t = 0; t < kCoreThreads; ++t) {
        const CallerTally& tally = tallies[t];
        ASSERT_GT(tally.gestures, 0) << t;
        EXPECT_EQ(tally.unanswered, 0) << t;
        // Each cycle reached the handler whole and in order: begin, perform with its value, end.
        const GestureStreamChecker::Parameter& mine = checker_.parameter(static_cast<ParamID>(t));
        ASSERT_EQ(mine.fault, "") << t;
        ASSERT_EQ(mine.calls, 3 * static_cast<int64_t>(tally.gestures)) << t;
    }
    EXPECT_EQ(tallies[0].hostInfoAnswers, tallies[0].gestures);
    EXPECT_EQ(tallies[0].hostInfoWithName, tallies[0].gestures);
    EXPECT_EQ(tallies[1].channelNameAnswers, tallies[1].gestures);
    // Every latency change asked the host for a restart, and the last one is what it reads.
    EXPECT_EQ(checker_.latencyRestarts(), tallies[2].latencyChanges);
    EXPECT_EQ(component_->getLatencySamples(), static_cast<uint32>(tallies[2].lastLatency));
}

TEST_F(StressCallbacks, RestoringStateUnderCallbacksDropsOnlyGesturesAndLeavesNoneOpen)
{
    int hostFailures = 0;
    const std::vector<CallerTally> tallies = stress(true, hostFailures);
    EXPECT_EQ(hostFailures, 0);

    // Gestures that met a restore were dropped, as the core's own edits are while loading;
    // none arrived twice or with a value that was never sent.
    // Every edit the host was told of is closed again: a begin never follows an open one, an end
    // never comes without one, and none is open when the stress ends.
    for (int t = 0; t < kCoreThreads; ++t) {
        const GestureStreamChecker::Parameter& mine = checker_.parameter(static_cast<ParamID>(t));
        EXPECT_LE(mine.calls, 3 * static_cast<int64_t>(tallies[t].gestures)) << t;
        ASSERT_EQ(mine.fault, "") << "parameter " << t;
        EXPECT_FALSE(mine.open) << "parameter " << t << " left in an edit";
    }
    EXPECT_EQ(checker_.latencyRestarts(), tallies[2].latencyChanges);

    // Once the host is done restoring, a gesture goes through again.
    const int64_t before = checker_.parameter(0).calls;
    ParameterGestureRecord change{static_cast<int32_t>(ParameterGesture::Change), 0, 0.5f};
    ASSERT_EQ(core_.call(HookOpcode::ParameterGesture, 0, &change), 0);
    ASSERT_GT(checker_.parameter(0).calls, before);
    EXPECT_EQ(checker_.parameter(0).last, HandlerCall::End);
}

TEST_F(StressCallbacks, AnEditOpenWhenARestoreBeginsIsClosedByTheEndTheCoreSendsDuringIt)
{
    ParameterGestureRecord begin{static_cast<int32_t>(ParameterGesture::Begin), 1, 0.0f};
    ASSERT_EQ(core_.call(HookOpcode::ParameterGesture, 0, &begin), 0);
    // While loading the state the core ends the edit from a thread of its own, then begins and
    // changes another that the restore itself caused.
    const ParameterGestureRecord end{static_cast<int32_t>(ParameterGesture::End), 1, 0.0f};
    const ParameterGestureRecord loading[] = {{static_cast<int32_t>(ParameterGesture::Begin), 2, 0.0f},
                                              {static_cast<int32_t>(ParameterGesture::Change), 2, 0.25f}};
    Core().addCallback(CoreOpcode::StateTransfer, HookOpcode::ParameterGesture, 0, &end, sizeof end, true);
    for (const ParameterGestureRecord& record : loading)
        Core().addCallback(CoreOpcode::StateTransfer, HookOpcode::ParameterGesture, 0, &record, sizeof record, true);

    const uint32_t blob[] = {0x51564C59, 3, 4, 0x01020304};
    MemoryStream state(const_cast<uint32_t*>(blob), sizeof blob);
    ASSERT_EQ(component_->setState(&state), kResultOk);
    ASSERT_EQ(Core().callCount(CoreOpcode::StateTransfer), 1);

    // The host hears the end of the edit it was told of, and nothing of the restore's own.
    EXPECT_EQ(controller_->calls(), (std::vector<HandlerCall>{{HandlerCall::Begin, 1, 0}, {HandlerCall::End, 1, 0}}));
}

}  // namespace
