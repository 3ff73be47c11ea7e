/*
 * Loads the plug-in module through the Windows loader, first as it stands and then as a copy given
 * a text resource, which is read back from the loaded image.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "support/module_primer.h"

TEST(Module, LoadsAndUnloads)
{
    HMODULE module = LoadLibraryW(L"QvHook.vst3");
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Module, PrimedCopyCarriesItsResources)
{
    const std::wstring copy = TestProgramDirectory() + L"smoke_primed.vst3";
    std::string error;
    ASSERT_TRUE(PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", copy,
                                {{L"QVHOOK", L"SHORTNAME", TextResourceBytes("Demo")}}, &error))
        << error;
    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    HRSRC found = FindResourceA(module, "SHORTNAME", "QVHOOK");
    ASSERT_NE(found, nullptr);
    // Four letters and the terminating zero, which EXPECT_STREQ also relies on.
    EXPECT_EQ(SizeofResource(module, found), 5u);
    EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(module, found))), "Demo");
    // Windows will not delete a module file while it is loaded.
    FreeLibrary(module);
    DeleteFileW(copy.c_str());
}
