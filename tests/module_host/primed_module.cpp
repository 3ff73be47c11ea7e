/*
 * Copies the hook module under the test's own name, primes and loads it, and removes it again at
 * the end; a failed step leaves the handle null and its reason in the error text.
 */
#include "primed_module.h"

PrimedModule::PrimedModule(const std::wstring& name, const std::vector<PrimedResource>& resources)
    : path_(TestProgramDirectory() + name + L".vst3")
{
    if (!PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", path_, resources, &error_))
        return;
    module_ = LoadLibraryW(path_.c_str());
    if (!module_)
        error_ = "LoadLibraryW failed, error " + std::to_string(GetLastError());
}

PrimedModule::~PrimedModule()
{
    // The order matters: Windows does not delete a DLL that is still mapped into a process.
    if (module_)
        FreeLibrary(module_);
    DeleteFileW(path_.c_str());
}

Steinberg::IPluginFactory* PrimedModule::getPluginFactory() const
{
    using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
    auto entry = reinterpret_cast<GetFactoryProc>(GetProcAddress(module_, "GetPluginFactory"));
    return entry ? entry() : nullptr;
}

std::vector<PrimedResource> TestCoreProduct(const std::string& hookConfig, const std::string& shortName)
{
    // The core is named without a directory.
    return {{L"QVCORE", L"PATH", TextResourceBytes("test_core.dll")},
            {L"QVHOOK", L"SHORTNAME", TextResourceBytes(shortName)},
            {L"QVHOOK", L"CONFIG", TextResourceBytes(hookConfig)}};
}
