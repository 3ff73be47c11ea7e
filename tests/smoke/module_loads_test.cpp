#include <gtest/gtest.h>
#include <windows.h>

TEST(Module, LoadsAndUnloads)
{
    HMODULE module = LoadLibraryW(L"QvHook.vst3");
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_TRUE(FreeLibrary(module));
}
