/*
 * Checks how long the core library stays loaded behind a CoreHandle and what a failed request
 * leaves behind. The tests obtain handles with ObtainCoreHandle, then ask IsLoaded about the
 * module itself, so a handle that lets go too early or too late shows up. Failed requests are
 * counted by the message boxes the fixture has recorded.
 */
#include <windows.h>

#include <thread>

#include "core_loading_fixture.h"
#include "support/registry_sandbox.h"

namespace {

// The name lookup yields nothing, so the hook's module is all the search has to go on.
CoreLocation BareHook(const LoadedLibrary& hook) { return {hook.get(), [] { return std::nullopt; }}; }

}  // namespace

TEST_F(CoreLoadingTest, UsersShareOneLoadingUntilTheLastLetsGo)
{
    const std::string core = BinaryPath("coreload_core.dll");
    const LoadedLibrary hook = LoadHookModule("coreload_hook_bare.dll");
    const LoadedLibrary otherHook = LoadHookModule("coreload_hook_missing.dll");

    CoreHandle first = ObtainCoreHandle(BareHook(hook));
    ASSERT_NE(first, nullptr);
    // While the core is held, any request gets the same handle, wherever it would look.
    CoreHandle second = ObtainCoreHandle(BareHook(otherHook));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(IsLoaded(core));

    first.reset();
    EXPECT_TRUE(IsLoaded(core));
    second.reset();
    EXPECT_FALSE(IsLoaded(core));

    const CoreHandle third = ObtainCoreHandle(BareHook(hook));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(IsLoaded(core));
    EXPECT_EQ(third->corePath(), core);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CoreLoadingTest, HandleReleasedOnAnotherThreadUnloads)
{
    const std::string core = BinaryPath("coreload_core.dll");
    const LoadedLibrary hook = LoadHookModule("coreload_hook_bare.dll");
    CoreHandle handle = ObtainCoreHandle(BareHook(hook));
    ASSERT_NE(handle, nullptr);
    // The thread holds the last handle, so its reset does the unloading, and join makes that
    // finish before the check.
    std::thread([moved = std::move(handle)]() mutable { moved.reset(); }).join();
    EXPECT_FALSE(IsLoaded(core));
}

TEST_F(CoreLoadingTest, FailureIsNotRemembered)
{
    const std::string shortName = RegistrySandbox::UniqueName("CoreLoadingTest");
    const RegistrySandbox product("SOFTWARE\\Quorvel\\" + shortName);
    const LoadedLibrary hook = LoadHookModule("coreload_hook_none.dll");
    const CoreLocation location{hook.get(), [&shortName] { return std::optional<std::string>(shortName); }};

    EXPECT_EQ(ObtainCoreHandle(location), nullptr);
    EXPECT_EQ(ObtainCoreHandle(location), nullptr);
    // The second box shows that the second call searched again instead of returning a stored
    // failure.
    ExpectBoxes(boxes.boxes(), {{kNotFoundText}, {kNotFoundText}});

    product.setText(HKEY_CURRENT_USER, {}, "CorePath", BinaryPath("coreload_core.dll"));
    const CoreHandle handle = ObtainCoreHandle(location);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->corePath(), BinaryPath("coreload_core.dll"));
    // Still two, because a successful request shows no box.
    EXPECT_EQ(boxes.boxes().size(), 2u);
}
