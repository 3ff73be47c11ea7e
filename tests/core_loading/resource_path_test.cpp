/*
 * Exercises the path resource that a hook module carries to name its core. Prebuilt hooks cover
 * the usable and the faulty resources, while some tests write a resource into a copied hook so
 * that the path can point into a scratch folder. The short name is withheld throughout, which
 * leaves the registry out and makes the resource the only source of a path. Each outcome is
 * checked by the handle, the boxes shown in order and the libraries left loaded.
 */
#include <windows.h>

#include "core_loading_fixture.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

namespace {

const std::string kCore = "coreload_core.dll";

CoreLocation WithoutShortName(const LoadedLibrary& hook) { return {hook.get(), [] { return std::nullopt; }}; }

}  // namespace

TEST_F(CoreLoadingTest, PathResourceCases)
{
    const std::string noCallback = BinaryPath("coreload_nocallback.dll");
    // A resource that is unprimed, empty or invalid gives two boxes: its own message, then the
    // not-found one, because the search goes on and has no short name to use. A core without the
    // callback and a bad hook configuration end the attempt with a single box.
    const struct {
        const char* hook;
        std::optional<std::string> loadedFrom;
        std::vector<ExpectedBox> boxes;
    } cases[] = {
        {"coreload_hook_bare.dll", BinaryPath(kCore), {}},
        {"coreload_hook_retry.dll", BinaryPath(kCore), {}},
        {"coreload_hook_missing.dll", std::nullopt, {{kNotFoundText}}},
        {"coreload_hook_folder_only.dll", std::nullopt, {{kNotFoundText}}},
        {"coreload_hook_unprimed.dll", std::nullopt, {{"Attempting to load unprimed hook [0x{code}]"}, {kNotFoundText}}},
        {"coreload_hook_nul_first.dll", std::nullopt, {{"Attempting to load unprimed hook [0x{code}]"}, {kNotFoundText}}},
        {"coreload_hook_empty.dll", std::nullopt, {{"Empty core path resource [0x{code}]"}, {kNotFoundText}}},
        {"coreload_hook_invalid.dll", std::nullopt, {{"Invalid core path resource [0x{code}]"}, {kNotFoundText}}},
        {"coreload_hook_nocallback.dll", std::nullopt, {{kCorruptText + noCallback + ")"}}},
        {"coreload_hook_bad_config.dll", std::nullopt, {{"Invalid hook config resource"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        boxes.clear();
        const LoadedLibrary hook = LoadHookModule(c.hook);
        CoreHandle core = ObtainCoreHandle(WithoutShortName(hook));
        // Compared before the assertion on the handle, which would end the test without showing
        // which messages appeared.
        ExpectBoxes(boxes.boxes(), c.boxes);
        ASSERT_EQ(core != nullptr, c.loadedFrom.has_value());
        if (core) {
            EXPECT_EQ(core->corePath(), *c.loadedFrom);
            EXPECT_TRUE(IsLoaded(*c.loadedFrom));
            // The handle's callback must be the very address the library exports. Both are cast to
            // void* because the two function pointer types differ.
            const auto exported = GetProcAddress(GetModuleHandleW(Util::ToUtf16(*c.loadedFrom).c_str()), "PluginCoreCallback");
            EXPECT_EQ(reinterpret_cast<void*>(core->callback()), reinterpret_cast<void*>(exported));
        }
        // The hook is still loaded here, so the checks below show that releasing the handle alone
        // unloads the core.
        core.reset();
        // A library refused after loading is released, as is one whose last user went.
        EXPECT_FALSE(IsLoaded(BinaryPath(kCore)));
        EXPECT_FALSE(IsLoaded(noCallback));
    }
}

TEST_F(CoreLoadingTest, CorruptCoreMessageNamesTheProcedureNotFoundCode)
{
    const LoadedLibrary hook = LoadHookModule("coreload_hook_nocallback.dll");
    EXPECT_EQ(ObtainCoreHandle(WithoutShortName(hook)), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The code 7F is 127, the Windows error for a procedure that was not found. The 6 is the
    // length of "{code}".
    EXPECT_EQ(boxes.boxes()[0].text,
              std::string(kCorruptText).replace(std::string(kCorruptText).find("{code}"), 6, "7F") +
                  BinaryPath("coreload_nocallback.dll") + ")");
}

TEST_F(CoreLoadingTest, HookConfigurationComesWithTheCore)
{
    const LoadedLibrary hook = LoadHookModule("coreload_hook_bare.dll");
    const CoreHandle core = ObtainCoreHandle(WithoutShortName(hook));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->hookConfig(), "CoreConfig:bare");
}

// A path with folders that names a file is taken as given, before the module's own folder.
TEST_F(CoreLoadingTest, PathWithFoldersIsTakenAsGivenFirst)
{
    ScratchFolder hookFolder;
    ScratchFolder coreFolder;
    const std::string given = coreFolder.utf8() + "given.dll";
    CopyLibrary(kCore, given);
    // A second core of the same name beside the hook: a search that began in the module's folder
    // would load this one, and corePath would differ.
    CopyLibrary(kCore, hookFolder.utf8() + "given.dll");
    const std::wstring hookPath = hookFolder.path() + L"hook.dll";
    std::string error;
    ASSERT_TRUE(PrimeModuleCopy(Util::ToUtf16(BinaryPath("coreload_hook_none.dll")), hookPath,
                                {{L"QVCORE", L"PATH", TextResourceBytes(given)}}, &error))
        << error;
    {
        const LoadedLibrary hook(LoadLibraryW(hookPath.c_str()));
        ASSERT_TRUE(hook);
        const CoreHandle core = ObtainCoreHandle(WithoutShortName(hook));
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->corePath(), given);
        EXPECT_TRUE(IsLoaded(given));
        EXPECT_TRUE(boxes.boxes().empty());
    }
    // The block has released the core and then the hook, so the file is free before the scratch
    // folders go.
    EXPECT_FALSE(IsLoaded(given));
}

TEST_F(CoreLoadingTest, FileThatIsNoLibraryFailsToLoadWithItsPath)
{
    ScratchFolder folder;
    folder.createFile(L"notalibrary.dll");
    const std::string path = folder.utf8() + "notalibrary.dll";
    const std::wstring hookPath = folder.path() + L"hook.dll";
    std::string error;
    // The resource holds only the file name, yet the message expected below shows the full path,
    // so the name was completed with the hook's folder.
    ASSERT_TRUE(PrimeModuleCopy(Util::ToUtf16(BinaryPath("coreload_hook_none.dll")), hookPath,
                                {{L"QVCORE", L"PATH", TextResourceBytes("notalibrary.dll")}}, &error))
        << error;
    const LoadedLibrary hook(LoadLibraryW(hookPath.c_str()));
    ASSERT_TRUE(hook);
    EXPECT_EQ(ObtainCoreHandle(WithoutShortName(hook)), nullptr);
    // A file that is present but cannot be loaded gets the not-found wording with the path added,
    // not the corrupt wording used for a library without the callback.
    ExpectBoxes(boxes.boxes(), {{std::string(kNotFoundText) + " (attempting to load " + path + ")"}});
}

TEST_F(CoreLoadingTest, ThisModuleWithoutPathOrShortNameShowsOneMessage)
{
    EXPECT_EQ(ObtainCoreHandle(), nullptr);
    // The list is compared whole, so no message about an unprimed hook may come before this one,
    // unlike with coreload_hook_unprimed.dll.
    ExpectBoxes(boxes.boxes(), {{kNotFoundText}});
}
