/*
 * Exercises the search for a core through the CorePath registry value, with hook modules whose
 * resource mostly yields no path. Each test makes a product with a unique short name, writes
 * values under the current user's or the machine's root, and passes the hook and a function
 * returning that name to ObtainCoreHandle. The results are judged by the core's path, the boxes
 * shown and whether the library is still loaded afterwards.
 */
#include <windows.h>

#include "core_loading_fixture.h"
#include "support/registry_sandbox.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

namespace {

// A product of its own: its short name and its key below both roots.
class ProductKey {
public:
    ProductKey()
        : shortName(RegistrySandbox::UniqueName("CoreLoadingTest")), sandbox("SOFTWARE\\Quorvel\\" + shortName)
    {
    }

    CoreLocation location(const LoadedLibrary& hook) const
    {
        // The function carries its own copy of the name, so the location does not depend on this
        // object staying alive.
        return {hook.get(), [name = shortName] { return std::optional<std::string>(name); }};
    }

    // Must stay declared before sandbox, whose key is built from it during construction.
    const std::string shortName;
    const RegistrySandbox sandbox;
};

}  // namespace

TEST_F(CoreLoadingTest, RegistryCorePathCurrentUserBeforeMachine)
{
    ScratchFolder folder;
    const std::string userCore = folder.utf8() + "user_core.dll";
    const std::string machineCore = folder.utf8() + "machine_core.dll";
    CopyLibrary("coreload_core.dll", userCore);
    CopyLibrary("coreload_core.dll", machineCore);
    const std::string missing = folder.utf8() + "missing.dll";

    // An absent optional means the value is not written at all, which differs from an empty text:
    // without a user value the machine's is used, but an empty user value still wins and leads to
    // no core. The last case goes through a folder "sub" that the test never creates, and the
    // reported path must come out without it.
    const struct {
        const char* what;
        std::optional<std::string> user;
        std::optional<std::string> machine;
        std::optional<std::string> loadedFrom;
    } cases[] = {
        {"user before machine", userCore, machineCore, userCore},
        {"machine only", std::nullopt, machineCore, machineCore},
        {"user value naming a missing file: no fallback", missing, machineCore, std::nullopt},
        {"empty user value hides machine", std::string(), machineCore, std::nullopt},
        {"no value", std::nullopt, std::nullopt, std::nullopt},
        {"path normalised", folder.utf8() + "sub/../user_core.dll", std::nullopt, userCore},
    };
    const LoadedLibrary hook = LoadHookModule("coreload_hook_none.dll");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A new product for each case, so no value of an earlier case can be found by a later one.
        const ProductKey product;
        if (c.user)
            product.sandbox.setText(HKEY_CURRENT_USER, {}, "CorePath", *c.user);
        if (c.machine)
            product.sandbox.setText(HKEY_LOCAL_MACHINE, {}, "CorePath", *c.machine);
        CoreHandle core = ObtainCoreHandle(product.location(hook));
        ASSERT_EQ(core != nullptr, c.loadedFrom.has_value());
        if (core) {
            EXPECT_EQ(core->corePath(), *c.loadedFrom);
            EXPECT_TRUE(IsLoaded(*c.loadedFrom));
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            ExpectBoxes(boxes.boxes(), {{kNotFoundText}});
        }
        // The handle has to go before the checks below, which expect neither copy to remain
        // loaded.
        core.reset();
        EXPECT_FALSE(IsLoaded(userCore));
        EXPECT_FALSE(IsLoaded(machineCore));
    }
}

TEST_F(CoreLoadingTest, UnprimedHookFallsBackToTheRegistry)
{
    const ProductKey product;
    const std::string core = BinaryPath("coreload_core.dll");
    product.sandbox.setText(HKEY_CURRENT_USER, {}, "CorePath", core);
    const LoadedLibrary hook = LoadHookModule("coreload_hook_unprimed.dll");
    const CoreHandle handle = ObtainCoreHandle(product.location(hook));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->corePath(), core);
    // The message about the hook is shown even though the registry then supplies a core and
    // loading succeeds.
    ExpectBoxes(boxes.boxes(), {{"Attempting to load unprimed hook [0x{code}]"}});
}

TEST_F(CoreLoadingTest, ShortNameIsAskedOnlyWhenTheResourceGivesNoPath)
{
    int asked = 0;
    const LoadedLibrary hook = LoadHookModule("coreload_hook_bare.dll");
    // The function would return no name, so a core can only come from the resource; the counter
    // shows that it was not even called.
    const CoreHandle handle = ObtainCoreHandle({hook.get(), [&asked] {
                                                    ++asked;
                                                    return std::optional<std::string>();
                                                }});
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(asked, 0);
}

TEST_F(CoreLoadingTest, CorePathTooLongForTheOpenRequestIsRefusedAndReleased)
{
    ScratchFolder folder;
    std::wstring directory = folder.path();
    // Each turn adds 201 characters, and every level is created in turn because CreateDirectoryW
    // makes only the last folder of a path. Names of 200 characters stay under the 255 that
    // Windows file systems allow for one component.
    while (directory.size() < 2100) {
        directory += std::wstring(200, L'd') + L"\\";
        ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr)) << GetLastError();
    }
    const std::string core = Util::ToUtf8(directory.c_str()) + "core.dll";
    CopyLibrary("coreload_core.dll", core);
    const ProductKey product;
    product.sandbox.setText(HKEY_CURRENT_USER, {}, "CorePath", core);
    const LoadedLibrary hook = LoadHookModule("coreload_hook_none.dll");

    // The file exists and is the same core that loads elsewhere, so the length of its path is the
    // only reason for the refusal.
    EXPECT_EQ(ObtainCoreHandle(product.location(hook)), nullptr);
    ExpectBoxes(boxes.boxes(), {{"Core path length limit exceeded"}});
    EXPECT_FALSE(IsLoaded(core));
}
