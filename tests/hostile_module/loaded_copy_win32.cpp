/*
 * Makes a copy of the module with the given resources, loads it into this process and walks it as
 * a host would, noting each stage in the result. A stage that is not reached keeps its default
 * there, so the caller sees how far the copy got. The file is deleted last, because Windows does
 * not let go of a DLL's file while it is loaded.
 */
#include "loaded_copy.h"

#include <windows.h>

#include "base/source/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;

ScanResult ScanPrimedCopy(const std::wstring& name, const std::vector<PrimedResource>& resources)
{
    ScanResult result;
    const std::wstring path = TestProgramDirectory() + name + L".vst3";
    result.primed = PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", path, resources, &result.error);
    if (!result.primed)
        return result;
    HMODULE module = LoadLibraryW(path.c_str());
    result.loaded = module != nullptr;
    if (module) {
        using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
        const auto getFactory = reinterpret_cast<GetFactoryProc>(GetProcAddress(module, "GetPluginFactory"));
        IPtr<IPluginFactory> factory = getFactory ? owned(getFactory()) : nullptr;
        result.hasFactory = factory != nullptr;
        if (factory) {
            result.classes = factory->countClasses();
            PClassInfo info{};
            Vst::IComponent* component = nullptr;
            if (result.classes > 0 && factory->getClassInfo(0, &info) == kResultOk &&
                factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)) ==
                    kResultOk &&
                component) {
                result.componentCreated = true;
                owned(component);  // released at once
            }
        }
        // Released before FreeLibrary, because the factory's code, its release included, lives in
        // the module.
        factory = nullptr;
        result.unloaded = FreeLibrary(module) != 0;
    }
    DeleteFileW(path.c_str());
    return result;
}
