#include "bundle_description.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "bundle_layout.h"
#include "editor_session.h"
#include "factory_module_info.h"
#include "plugin_instance.h"
#include "plugin_module.h"
#include "qvcore/text_field.h"
#include "util/utf.h"

using namespace qvcore;
using namespace HostTool;
using Steinberg::IPluginFactory;

namespace {

constexpr char kComponentCategory[] = "Audio Module Class";
// Long enough for an editor to paint its first frame.
constexpr double kSnapshotPaintSeconds = 0.5;

Parsed<std::string> FullPath(const std::string& path)
{
    const std::wstring wide = Util::ToUtf16(path);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    if (needed == 0 || GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr) != needed - 1)
        return Parsed<std::string>::Failure("no full path for " + path + ", system error " +
                                            std::to_string(GetLastError()));
    return Parsed<std::string>::Success(Util::ToUtf8(full.c_str()));
}

// The product's resources with a "PATH" that names the core file itself.
std::vector<ModuleResource> NamingTheCore(std::vector<ModuleResource> resources, const std::string& core)
{
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [](const ModuleResource& resource) {
                                       return std::wstring(resource.type) == L"QVCORE" &&
                                              std::wstring(resource.name) == L"PATH";
                                   }),
                    resources.end());
    resources.push_back({L"QVCORE", L"PATH", core});
    return resources;
}

ModuleInfoClass* ComponentClass(ModuleInfo& info)
{
    const auto found = std::find_if(info.classes.begin(), info.classes.end(),
                                    [](const ModuleInfoClass& item) { return item.category == kComponentCategory; });
    return found == info.classes.end() ? nullptr : &*found;
}

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

std::string SaveSnapshot(IPluginFactory* factory, const std::string& path)
{
    Parsed<std::unique_ptr<PluginInstance>> instance = PluginInstance::Create(factory);
    if (!instance.ok())
        return instance.error;
    const Parsed<std::unique_ptr<EditorSession>> session =
        EditorSession::Open((*instance.value)->controller(), (*instance.value)->name());
    if (!session.ok())
        return session.error;
    (*session.value)->window().pump(kSnapshotPaintSeconds);
    return (*session.value)->saveScreenshot(path);
}

}  // namespace

Parsed<BundleDescription> DescribeBundle(const PrimeOptions& options, const std::vector<ModuleResource>& resources,
                                         PrivateFolder& folder)
{
    using Result = Parsed<BundleDescription>;
    const BundleOptions& bundle = *options.bundle;
    const Parsed<std::string> core = FullPath(bundle.core);
    if (!core.ok())
        return Result::Failure(core.error);
    if (core.value->size() >= kCorePathFieldSize)
        return Result::Failure("the core's full path " + *core.value + " is too long for the module to load it from");
    const BundleLayout layout = LayoutOfBundle(bundle.folder);
    const std::string module = folder.file(FileStem(layout.modulePath) + ".vst3");
    if (std::string error = WritePrimedModule(Util::ToUtf16(options.module), Util::ToUtf16(module),
                                              NamingTheCore(resources, *core.value));
        !error.empty())
        return Result::Failure(module + ": " + error);

    Parsed<std::unique_ptr<PluginModule>> loaded = PluginModule::Load(module);
    if (!loaded.ok())
        return Result::Failure(loaded.error);
    IPluginFactory* factory = (*loaded.value)->factory();
    BundleDescription description{ModuleInfoOfFactory(factory, FileStem(layout.modulePath)), {}};
    ModuleInfoClass* component = ComponentClass(description.info);
    if (!component)
        return Result::Failure("the module lists no audio component: did it find and describe its core?");
    if (bundle.snapshot) {
        const SnapshotFile snapshot{folder.file(component->cid + "_snapshot.png"), SnapshotPathInBundle(component->cid)};
        if (std::string error = SaveSnapshot(factory, snapshot.madeAt); !error.empty())
            return Result::Failure("no editor snapshot: " + error);
        component->snapshots.push_back({1.0, snapshot.pathInBundle});
        description.snapshots.push_back(snapshot);
    }
    if (!bundle.replaces.empty()) {
        ModuleInfoCompatibility compatibility{component->cid, {}};
        for (const std::string& cid : bundle.replaces)
            compatibility.oldCids.push_back(UpperCase(cid));
        description.info.compatibility.push_back(std::move(compatibility));
    }
    return Result::Success(std::move(description));
}
