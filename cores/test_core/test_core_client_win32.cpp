/*
 * Loads the test core DLL, looks up its two exports and copies its journal out through the control
 * table.
 */
#include "test_core_client.h"

#include <windows.h>

using namespace qvcore;

void TestCoreClient::ModuleRelease::operator()(void* module) const
{
    FreeLibrary(static_cast<HMODULE>(module));
}

TestCoreClient::TestCoreClient() : module_(LoadLibraryA(kTestCoreFileName))
{
    if (!module_) {
        return;
    }
    const auto module = static_cast<HMODULE>(module_.get());
    const auto getControl = reinterpret_cast<TestCoreControlFn>(GetProcAddress(module, kTestCoreControlExport));
    // Each lookup can fail on its own and leave a null pointer, so loaded() tests both.
    coreCallback_ = reinterpret_cast<CoreCallbackFn>(GetProcAddress(module, "PluginCoreCallback"));
    control_ = getControl ? getControl() : nullptr;
    // The DLL may already be loaded through another reference, with scripts still set.
    if (control_) {
        control_->reset();
    }
}

// Needs loaded() to be true: control_ is used without a null test.
std::vector<TestCoreCall> TestCoreClient::journal() const
{
    std::vector<TestCoreCall> entries(control_->journalSize());
    for (size_t index = 0; index < entries.size(); ++index) {
        control_->journalEntry(static_cast<int32_t>(index), &entries[index]);
    }
    return entries;
}
