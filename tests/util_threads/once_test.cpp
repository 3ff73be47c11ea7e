// One-time setup: the module's OnceFlag and the guards of function-local statics, under threads
// that all ask at once and with setups that fail.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "util/once.h"

namespace {

constexpr int kThreads = 8;

// Starts kThreads threads that wait for each other and then all call work; joins them.
template <typename Work>
void RunTogether(Work work)
{
    // Each arriving thread takes one off and spins until the count is 0, so no call to work starts
    // before all eight threads run. The lambdas hold references to this local and to work, which
    // the join below keeps alive long enough.
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            work();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST(CallOnce, RunsOnceForAllThreadsAndEveryCallerSeesItsResult)
{
    Util::OnceFlag flag;
    std::atomic<int> runs{0};
    int value = 0;  // written only by the one run
    std::atomic<int> sawValue{0};
    RunTogether([&] {
        Util::CallOnce(flag, [&] {
            ++runs;
            value = 42;
        });
        // This plain read is free of a data race only if CallOnce returns after the one run has
        // finished and made its writes visible. A caller let through early could read 0, and
        // sawValue would stay below 8.
        if (value == 42)
            ++sawValue;
    });
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sawValue.load(), kThreads);
}

TEST(CallOnce, ASetupThatThrowsIsTriedAgainAndThenNeverAfterSuccess)
{
    Util::OnceFlag flag;
    int attempts = 0;
    const auto setup = [&] {
        if (++attempts == 1)
            throw std::runtime_error("first attempt fails");
    };
    EXPECT_THROW(Util::CallOnce(flag, setup), std::runtime_error);
    Util::CallOnce(flag, setup);
    Util::CallOnce(flag, setup);
    EXPECT_EQ(attempts, 2);
}

struct Counted {
    static std::atomic<int> constructed;
    explicit Counted(bool fail)
    {
        if (fail)
            throw std::runtime_error("constructor fails");
        // Counted after the throw, so a failed construction leaves the number unchanged.
        ++constructed;
        std::this_thread::yield();  // gives the other threads time to reach the guard
    }
};
std::atomic<int> Counted::constructed{0};

const Counted& SharedCounted()
{
    static Counted shared(false);
    return shared;
}

int attemptsOfFailingStatic = 0;

const Counted& CountedFailingFirst()
{
    // A static whose initialization throws stays uninitialized, so the next call evaluates the
    // argument again: attempt 1 passes true and throws, attempt 2 passes false and succeeds, and
    // later calls skip the increment.
    static Counted shared(++attemptsOfFailingStatic == 1);
    return shared;
}

TEST(FunctionLocalStatic, IsConstructedOnceWhileThreadsAskTogether)
{
    std::atomic<const Counted*> first{nullptr};
    std::atomic<int> sameObject{0};
    RunTogether([&] {
        const Counted* mine = &SharedCounted();
        const Counted* expected = nullptr;
        // The first thread stores its address and goes on. For the others the failed exchange
        // loads the stored address into expected, which must then equal their own.
        if (!first.compare_exchange_strong(expected, mine) && expected != mine)
            return;
        ++sameObject;
    });
    EXPECT_EQ(Counted::constructed.load(), 1);
    EXPECT_EQ(sameObject.load(), kThreads);
}

TEST(FunctionLocalStatic, AConstructorThatThrowsLeavesItToBeConstructedByTheNextCall)
{
    // The counter is shared with the test above and may already be 1, so only the difference
    // counts here.
    const int before = Counted::constructed.load();
    EXPECT_THROW(CountedFailingFirst(), std::runtime_error);
    const Counted* made = &CountedFailingFirst();
    EXPECT_EQ(made, &CountedFailingFirst());
    EXPECT_EQ(attemptsOfFailingStatic, 2);
    EXPECT_EQ(Counted::constructed.load(), before + 1);
}

}  // namespace
