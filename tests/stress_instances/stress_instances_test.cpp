// Many components created, used and destroyed from several threads at once, in rounds: every
// core instance opened in a round is closed in it, each exactly once, and the core never sees a
// request for an instance that is not open.
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "stress_support/stress_run.h"

using namespace qvcore;

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kThreads = 4;
constexpr int kInstancesPerThreadAndRound = 8;
constexpr int32 kBlock = 32;

class StressInstances : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
};

// One instance through a short host session; the number of host calls that failed.
int UseOneInstance(HostApplication& host)
{
    int failures = 0;
    IPtr<VST3Plugin> component = MakeComponent();
    failures += component->initialize(&host) == kResultOk ? 0 : 1;
    ProcessSetup setup{kRealtime, kSample32, kBlock, 44100.0};
    failures += component->setupProcessing(setup) == kResultOk ? 0 : 1;
    failures += component->setActive(true) == kResultOk ? 0 : 1;
    AudioBlock block(kBlock);
    block.addInput(2);
    block.addOutput(2);
    failures += component->process(block.data()) == kResultOk ? 0 : 1;
    MemoryStream saved;
    failures += component->getState(&saved) == kResultOk ? 0 : 1;
    failures += component->setActive(false) == kResultOk ? 0 : 1;
    failures += component->terminate() == kResultOk ? 0 : 1;
    return failures;
}

TEST_F(StressInstances, InstancesMadeAndDestroyedOnSeveralThreadsOpenAndCloseTheirCoreInstancesOnce)
{
    const std::chrono::milliseconds duration = StressDuration();
    const Watchdog watchdog("the instance stress", DeadlockLimit(duration));
    const auto until = std::chrono::steady_clock::now() + duration;
    int rounds = 0;
    do {
        Core().clearJournal();
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&failures] {
                HostApplication host;
                for (int i = 0; i < kInstancesPerThreadAndRound; ++i)
                    failures += UseOneInstance(host);
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(failures.load(), 0) << "round " << rounds;

        // Follow the core instance handles through the round's requests in order. A handle is
        // written back by the open request and named first by the request after it; the core may
        // hand out an address again once it was closed.
        std::set<void*> open;
        int opensAwaitingUse = 0;
        int closed = 0;
        for (const TestCoreCall& call : RequestsToCore()) {
            const auto opcode = static_cast<CoreOpcode>(call.opcode);
            if (opcode == CoreOpcode::Describe)
                continue;
            if (opcode == CoreOpcode::OpenInstance) {
                ++opensAwaitingUse;
                continue;
            }
            ASSERT_NE(call.instance, nullptr) << "round " << rounds << ", opcode " << call.opcode;
            if (open.count(call.instance) == 0) {
                ASSERT_GT(opensAwaitingUse, 0) << "round " << rounds << ": a request for an instance that is not open";
                --opensAwaitingUse;
                open.insert(call.instance);
            }
            if (opcode == CoreOpcode::CloseInstance) {
                open.erase(call.instance);
                ++closed;
            }
        }
        EXPECT_EQ(opensAwaitingUse, 0) << "round " << rounds;
        EXPECT_TRUE(open.empty()) << "round " << rounds << ": " << open.size() << " instances never closed";
        EXPECT_EQ(closed, kThreads * kInstancesPerThreadAndRound) << "round " << rounds;
        EXPECT_EQ(Core().callCount(CoreOpcode::OpenInstance), kThreads * kInstancesPerThreadAndRound);
        ++rounds;
    } while (std::chrono::steady_clock::now() < until && !HasFailure());
    EXPECT_GT(rounds, 0);
}

}  // namespace
