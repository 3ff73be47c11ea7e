#include <gtest/gtest.h>

#include <thread>

#include "hook/call_core.h"
#include "one_shot_event.h"

using namespace qvcore;

namespace {

// A core that, while it runs, lets a second thread (already waiting to take the instance lock)
// take and release it, and records what each side saw.
struct LockHandoverCore {
    InstanceLock lock;
    OneShotEvent otherIsTakingLock;
    OneShotEvent otherIsDone;
    int32_t callerDepthInsideCore = -1;
    int32_t otherDepthWhileHolding = -1;
    int32_t magicSeen = 0;

    static int32_t callback(int32_t magic, int32_t, uint32_t, void* instance, void*)
    {
        auto& core = *static_cast<LockHandoverCore*>(instance);
        core.magicSeen = magic;
        core.callerDepthInsideCore = core.lock.depthHeldByThisThread();
        // Waiting while the caller still held the lock would never end.
        if (core.callerDepthInsideCore == 0) {
            core.otherIsDone.wait();
        }
        return 42;
    }
};

TEST(CallCore, ReleasesEveryLevelForTheCallAndRetakesThemAfter)
{
    LockHandoverCore core;
    core.lock.reacquire(2);

    std::thread other([&core] {
        core.otherIsTakingLock.raise();
        std::lock_guard<InstanceLock> guard(core.lock);  // blocks until the core call releases it
        core.otherDepthWhileHolding = core.lock.depthHeldByThisThread();
        core.otherIsDone.raise();
    });
    core.otherIsTakingLock.wait();

    const int32_t result = callCore(core.lock, &LockHandoverCore::callback, &core, CoreOpcode::GetLatency, 0, nullptr);
    const int32_t depthAfterCall = core.lock.releaseAllHeldByThisThread();
    other.join();

    EXPECT_EQ(result, 42);
    EXPECT_EQ(core.magicSeen, kHookMagic);
    EXPECT_EQ(core.callerDepthInsideCore, 0);
    EXPECT_EQ(core.otherDepthWhileHolding, 1);
    EXPECT_EQ(depthAfterCall, 2);
}

// A core that only notes how deep its calling thread holds the lock.
struct DepthProbeCore {
    InstanceLock* lock;
    int32_t depthInsideCore = -1;

    static int32_t callback(int32_t, int32_t, uint32_t, void* instance, void*)
    {
        auto& core = *static_cast<DepthProbeCore*>(instance);
        core.depthInsideCore = core.lock->depthHeldByThisThread();
        return 0;
    }
};

TEST(CallCore, FromAThreadNotHoldingTheLockLeavesTheOwnersLevels)
{
    InstanceLock lock;
    std::lock_guard<InstanceLock> held(lock);
    DepthProbeCore core{&lock};

    std::thread caller([&] { callCore(lock, &DepthProbeCore::callback, &core, CoreOpcode::GetLatency, 0, nullptr); });
    caller.join();  // would never end if the call had to wait for the owner's lock

    EXPECT_EQ(core.depthInsideCore, 0);
    EXPECT_EQ(lock.depthHeldByThisThread(), 1);
}

TEST(InstanceLock, ReleaseAllReportsTheDepthAndReacquireRestoresIt)
{
    InstanceLock lock;
    EXPECT_EQ(lock.releaseAllHeldByThisThread(), 0);
    lock.reacquire(3);
    EXPECT_EQ(lock.depthHeldByThisThread(), 3);

    EXPECT_EQ(lock.releaseAllHeldByThisThread(), 3);
    EXPECT_EQ(lock.depthHeldByThisThread(), 0);
    // Free for every thread now.
    std::thread([&lock] { std::lock_guard<InstanceLock> guard(lock); }).join();
    lock.reacquire(3);
    for (int level = 0; level < 3; ++level) {
        lock.unlock();
    }
    EXPECT_EQ(lock.depthHeldByThisThread(), 0);
}

TEST(CallCore, WithoutACoreAnswersFailureForTheOpcode)
{
    struct Case {
        CoreOpcode opcode;
        int32_t answer;
    };
    const Case cases[] = {
        {CoreOpcode::GetParameterCount, 1},
        {CoreOpcode::GetLatency, 1},
        {CoreOpcode::GetIndexedText, 0},  // the one opcode where 0 is the failure answer
    };
    InstanceLock lock;
    std::lock_guard<InstanceLock> held(lock);
    for (const Case& c : cases) {
        EXPECT_EQ(callCore(lock, nullptr, nullptr, c.opcode, 1, nullptr), c.answer) << static_cast<int>(c.opcode);
        EXPECT_EQ(lock.depthHeldByThisThread(), 1);
    }
}

}  // namespace
