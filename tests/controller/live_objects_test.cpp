// The registry through which connection messages reach live objects: an object whose last
// reference is gone is not handed out, even while its destructor has not yet unregistered it.
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "base/source/fobject.h"
#include "vst3/live_objects.h"

using namespace Steinberg;

namespace {

// Its destructor says that it has begun and waits to be let go before it leaves the registry,
// as a component does while it closes its core instance.
class SlowToDie : public FObject {
public:
    SlowToDie(std::promise<void>& dying, std::shared_future<void> letGo) : dying_(dying), letGo_(std::move(letGo))
    {
        RegisterLiveObject(LiveObjectKind::Component, this, unknownCast(), refCount);
    }
    ~SlowToDie() override
    {
        dying_.set_value();
        letGo_.wait();
        UnregisterLiveObject(LiveObjectKind::Component, this);
    }

private:
    std::promise<void>& dying_;
    std::shared_future<void> letGo_;
};

TEST(LiveObjects, AnObjectBeingDestroyedIsNotHandedOut)
{
    std::promise<void> dying;
    std::promise<void> letGo;
    auto* object = new SlowToDie(dying, letGo.get_future().share());
    const int64_t address = reinterpret_cast<intptr_t>(object);

    IPtr<FUnknown> whileAlive = AcquireLiveObject(LiveObjectKind::Component, address);
    ASSERT_EQ(whileAlive.get(), object->unknownCast());
    EXPECT_EQ(object->getRefCount(), 2);
    whileAlive = nullptr;

    std::thread lastRelease([object] { object->release(); });
    dying.get_future().wait();
    IPtr<FUnknown> whileDying = AcquireLiveObject(LiveObjectKind::Component, address);
    const bool handedOut = whileDying != nullptr;
    whileDying.take();  // a reference to a dying object must not be released again
    letGo.set_value();
    lastRelease.join();
    EXPECT_FALSE(handedOut);
    EXPECT_EQ(AcquireLiveObject(LiveObjectKind::Component, address), nullptr);
}

// An object with a count the test sets, counting nothing itself: the registry goes by the count
// it was registered with alone.
class FixedCount : public FUnknown {
public:
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

TEST(LiveObjects, OnlyAnObjectWithACountAboveZeroIsHandedOut)
{
    const struct {
        int32 count;
        bool handedOut;
        int32 countAfter;
    } cases[] = {{0, false, 0}, {-1, false, -1}, {1, true, 2}, {5, true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        FixedCount object;
        int32 count = c.count;
        RegisterLiveObject(LiveObjectKind::Controller, &object, &object, count);
        const IPtr<FUnknown> acquired =
            AcquireLiveObject(LiveObjectKind::Controller, reinterpret_cast<intptr_t>(&object));
        UnregisterLiveObject(LiveObjectKind::Controller, &object);
        EXPECT_EQ(acquired != nullptr, c.handedOut);
        if (acquired)
            EXPECT_EQ(acquired.get(), &object);
        EXPECT_EQ(count, c.countAfter);
    }
}

}  // namespace
