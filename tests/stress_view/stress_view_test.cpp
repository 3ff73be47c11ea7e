// The callback stress with the real edit controller and its view: four core threads call back
// (gestures, host information, channel name, latency, editor resizes) while the host thread
// processes blocks, saves state and opens and closes the editor in a window of its own.
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "controller_support/controlled_instance.h"
#include "process_support/host_process_data.h"
#include "public.sdk/source/common/memorystream.h"
#include "stress_support/core_callers.h"
#include "stress_support/stress_run.h"
#include "view_support/view_host.h"
#include "vst3/view/vst3_editor.h"

using namespace qvcore;

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Checks that calls from the core's threads are neither lost nor doubled while an editor comes and
// goes. The fixture builds a connected, active component and controller, and takes from the
// journal the instance record that the caller threads work with. Each caller returns a tally of
// what it did, ThreadSafeHost counts what arrived on the host's side, and the test compares the
// two. The numbers are final only once every caller has been joined, so all comparisons come after
// the joins.
constexpr int32 kBlock = 64;

// The host's component handler and the view's frame, both called from the core's threads.
class ThreadSafeHost : public FObject, public IComponentHandler, public IPlugFrame {
public:
    tresult PLUGIN_API beginEdit(ParamID id) override { return count(id, 0); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue) override { return count(id, 1); }
    tresult PLUGIN_API endEdit(ParamID id) override { return count(id, 2); }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        // The flags are a bit mask, so a restart that reports latency together with other changes
        // still counts once. Restarts without that bit are answered with success but not counted.
        latencyRestarts += (flags & kLatencyChanged) ? 1 : 0;
        return kResultOk;
    }
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        // Only calls that bring both a view and a size count. The frame agrees without calling
        // back into the view.
        resizes += view && newSize ? 1 : 0;
        return kResultTrue;
    }

    // Begin, perform and end calls for the parameter.
    std::array<int, 3> editsOf(ParamID id)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Looking up a parameter that was never edited inserts it with {0, 0, 0}, so even this
        // read changes the map and needs the lock.
        return edits_[id];
    }

    std::atomic<int> latencyRestarts{0};
    std::atomic<int> resizes{0};

    OBJ_METHODS(ThreadSafeHost, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(IComponentHandler)
        DEF_INTERFACE(IPlugFrame)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    tresult count(ParamID id, int kind)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++edits_[id][kind];
        return kResultOk;
    }

    std::mutex mutex_;
    std::map<ParamID, std::array<int, 3>> edits_;
};

void PumpMessages()
{
    MSG message;
    // Takes whatever is queued for any window of the calling thread and returns as soon as the
    // queue is empty, so the host loop never blocks here.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class StressView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ViewTest::UseProgramAsModule();
        CoreDescription product{};
        product.setText(DescriptionField::ProductName, "TestPlug");
        Core().setDescription(static_cast<int32_t>(PluginFormat::Vst), &product);
        CoreDescription description = BaseDescription();
        description.setInt32(DescriptionField::DefaultEditorWidth, 400);
        description.setInt32(DescriptionField::DefaultEditorHeight, 300);
        DescribeCoreOnce(description);
        // One parameter for each caller thread: the test looks up caller t's edits under parameter
        // t, so the callers' counts stay apart.
        std::vector<ParameterDescription> parameters(kCoreCallerThreads);
        for (ParameterDescription& parameter : parameters) {
            parameter.automatable = 1;
            parameter.maximum = 1.0f;
            parameter.curve = 1;
        }
        Core().setParameters(parameters.data(), kCoreCallerThreads);
    }
    void SetUp() override
    {
        // With the journal emptied first, the open request found below can only come from the
        // component made here. Exactly one is expected, and its record gives the core's side of
        // this instance.
        Core().clearJournal();
        component_ = MakeComponent();
        controller_ = ControllerTest::MakeController();
        const std::vector<TestCoreCall> opens = RequestsToCore(CoreOpcode::OpenInstance);
        ASSERT_EQ(opens.size(), 1u);
        core_ = CoreSide::Of(opens[0].recordAs<OpenInstanceRecord>());
        ASSERT_EQ(component_->initialize(&hostApplication_), kResultOk);
        ASSERT_EQ(controller_->initialize(&hostApplication_), kResultOk);
        // The two halves are connected in both directions after both are initialized; TearDown
        // undoes this before terminating either.
        ASSERT_EQ(component_->connect(controller_), kResultOk);
        ASSERT_EQ(controller_->connect(component_), kResultOk);
        ASSERT_EQ(controller_->setComponentHandler(host_), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 44100.0};
        // The processing setup has to be in place before activation, as VST 3 does not allow
        // changing it on an active component.
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component_->setActive(true), kResultOk);
    }
    void TearDown() override
    {
        component_->setActive(false);
        controller_->disconnect(component_);
        component_->disconnect(controller_);
        controller_->terminate();
        component_->terminate();
    }

    HostApplication hostApplication_;
    IPtr<ThreadSafeHost> host_ = owned(new ThreadSafeHost);
    CoreSide core_{};
    IPtr<VST3Plugin> component_;
    IPtr<VST3EditController> controller_;
};

TEST_F(StressView, OpeningAndClosingTheEditorUnderCallbacksLosesNoEditAndNoRestart)
{
    const std::chrono::milliseconds duration = StressDuration();
    // Declared first and so destroyed last: the limit also covers joining the threads and closing
    // the window. With the default duration of 1 s it is 2 * 1 + 60 = 62 s.
    const Watchdog watchdog("the view stress", DeadlockLimit(duration));
    ViewTest::HostWindow window;
    // This has to come before any thread starts: an assertion that returned later would destroy
    // joinable threads, which ends the program.
    ASSERT_NE(window.handle(), nullptr);

    std::atomic<bool> stop{false};
    // Sized before the threads start and never resized, so each caller can write its own element
    // without a lock. The joins make the results visible to this thread.
    std::vector<CallerTally> tallies(kCoreCallerThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kCoreCallerThreads; ++t)
        threads.emplace_back([this, t, &stop, &tallies] { tallies[t] = RunCoreCaller(core_, t, stop); });

    AudioBlock block(kBlock);
    block.addInput(2);
    block.addOutput(2);
    block.shareInputWithOutput(0);
    int hostFailures = 0;
    int viewsOpened = 0;
    IPtr<IPlugView> view;
    const auto until = std::chrono::steady_clock::now() + duration;
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        hostFailures += component_->process(block.data()) == kResultOk ? 0 : 1;
        // State is saved in rounds 0, 8, 16 and so on, also while an editor is open.
        if (round % 8 == 0) {
            MemoryStream saved;
            hostFailures += component_->getState(&saved) == kResultOk ? 0 : 1;
        }
        // Every sixteenth round switches the editor: opened in round 0, removed in round 16,
        // opened again in round 32. Failures are only counted, so that the loop always reaches the
        // joins.
        if (round % 16 == 0) {
            if (view) {
                hostFailures += view->removed() == kResultOk ? 0 : 1;
                view = nullptr;
            } else {
                view = owned(controller_->createView(ViewType::kEditor));
                // The frame is set before the view is attached, so the view already has somewhere
                // to send resize requests when it gets its window.
                if (!view || view->setFrame(host_) != kResultOk ||
                    view->attached(window.handle(), kPlatformTypeHWND) != kResultOk)
                    ++hostFailures;
                else
                    ++viewsOpened;
            }
            PumpMessages();
        }
        if (round % 64 == 0)
            Core().clearJournal();  // the test core keeps every request otherwise
    }
    // The loop can end with an editor open. It is closed while the callers are still running, so
    // this last removal happens under callbacks like the others.
    if (view)
        hostFailures += view->removed() == kResultOk ? 0 : 1;
    view = nullptr;
    stop = true;
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(hostFailures, 0);
    // More than one opening means the editor was opened again after a removal, which takes at
    // least 33 rounds.
    EXPECT_GT(viewsOpened, 1);
    for (int t = 0; t < kCoreCallerThreads; ++t) {
        EXPECT_EQ(tallies[t].unanswered, 0) << t;
        const std::array<int, 3> edits = host_->editsOf(static_cast<ParamID>(t));
        // A gesture is one begin, one perform and one end: 500 gestures must give {500, 500, 500}.
        // Equality catches doubled calls as well as lost ones.
        EXPECT_EQ(edits, (std::array<int, 3>{tallies[t].gestures, tallies[t].gestures, tallies[t].gestures})) << t;
    }
    EXPECT_EQ(tallies[0].hostInfoWithName, tallies[0].gestures);
    EXPECT_EQ(tallies[1].channelNameAnswers, tallies[1].gestures);
    EXPECT_EQ(host_->latencyRestarts.load(), tallies[2].latencyChanges);
    // Each resize was answered one way or the other, and every one done reached the frame.
    EXPECT_EQ(tallies[3].resizesDone + tallies[3].resizesDeclined, tallies[3].gestures);
    EXPECT_EQ(host_->resizes.load(), tallies[3].resizesDone);
    // Without this the comparison above could pass with zero on both sides.
    EXPECT_GT(tallies[3].resizesDone, 0);
}

}  // namespace
