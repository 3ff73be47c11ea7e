#include <windows.h>

#include "core_loading_fixture.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

using namespace qvcore;

namespace {

void CopyBuilt(const std::wstring& fileName, const std::wstring& folder)
{
    // The pair is built into a subfolder because Windows also searches the program's own folder
    // for imports, where the companion would be found wherever the core lies.
    const std::wstring built = TestProgramDirectory() + L"core_beside\\" + fileName;
    EXPECT_TRUE(CopyFileW(built.c_str(), (folder + fileName).c_str(), FALSE)) << Util::ToUtf8(built.c_str());
}

}  // namespace

// The core's own libraries lie beside it, in neither the host's folder nor a system folder.
TEST_F(CoreLoadingTest, CoreFindsTheLibrariesBesideIt)
{
    ScratchFolder coreFolder;
    ScratchFolder hookFolder;
    CopyBuilt(L"coreload_with_companion.dll", coreFolder.path());
    CopyBuilt(L"coreload_companion.dll", coreFolder.path());
    const std::string corePath = coreFolder.utf8() + "coreload_with_companion.dll";
    const std::wstring hookPath = hookFolder.path() + L"hook.dll";
    std::string error;
    ASSERT_TRUE(PrimeModuleCopy(Util::ToUtf16(BinaryPath("coreload_hook_none.dll")), hookPath,
                                {{L"QVCORE", L"PATH", TextResourceBytes(corePath)}}, &error))
        << error;
    {
        const LoadedLibrary hook(LoadLibraryW(hookPath.c_str()));
        ASSERT_TRUE(hook);
        const CoreHandle core = ObtainCoreHandle({hook.get(), [] { return std::nullopt; }});
        ExpectBoxes(boxes.boxes(), {});
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->corePath(), corePath);
        // This core answers 0 only if its companion returned 42, so the import was really called.
        EXPECT_EQ(core->callback()(kHookMagic, 0, 0, nullptr, nullptr), 0);
        EXPECT_TRUE(IsLoaded(coreFolder.utf8() + "coreload_companion.dll"));
    }
    // Leaving the block released the core first and the hook after it.
    EXPECT_FALSE(IsLoaded(corePath));
}
