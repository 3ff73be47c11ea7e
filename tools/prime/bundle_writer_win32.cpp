#include "bundle_writer.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "bundle_layout.h"
#include "commands.h"
#include "core_library.h"
#include "core_for_describing.h"
#include "editor_session.h"
#include "factory_module_info.h"
#include "file_bytes.h"
#include "hook/hook_config.h"
#include "module_info_json.h"
#include "plugin_instance.h"
#include "plugin_module.h"
#include "util/utf.h"

using namespace HostTool;
using Steinberg::IPluginFactory;

namespace {

constexpr char kComponentCategory[] = "Audio Module Class";
// Long enough for an editor to paint its first frame.
constexpr double kSnapshotPaintSeconds = 0.5;

BundleResult Failure(std::string error) { return {std::move(error), {}}; }

std::string CreateFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    return error ? "cannot create the folder " + folder + ": " + error.message() : std::string();
}

// A core the module could not use would only show up as a message box in the middle of priming.
// It is tried the way the module loads it, with its own folder searched for what it imports.
std::string CheckCoreFile(const std::string& core)
{
    Parsed<std::unique_ptr<CoreLibrary>> loaded = CoreLibrary::Load(core);
    return loaded.ok() ? std::string() : loaded.error;
}

// A core that fails check-core would reach hosts with the fault a vendor could have been told of;
// --force lets it through, the failures still listed.
std::string CheckCoreContract(const PrimeOptions& options, BundleResult& result)
{
    const BundleOptions& bundle = *options.bundle;
    const std::optional<std::string> coreConfig = ExtractCoreConfig(options.config.value_or(std::string())).value;
    std::ostringstream out;
    std::ostringstream err;
    const int failed = RunHost(
        {"check-core", bundle.core, "--config", coreConfig.value_or(std::string()), "--short-name", options.shortName},
        {out, err});
    std::istringstream report(out.str());
    for (std::string line; std::getline(report, line);)
        if (line.rfind("FAIL ", 0) == 0 || line.rfind("WARN ", 0) == 0)
            result.lines.push_back("check-core: " + line);
    if (failed == 0) {
        result.lines.push_back("check-core: the core passed");
        return {};
    }
    if (bundle.force) {
        result.lines.push_back("check-core: the core failed, primed all the same (--force)");
        return {};
    }
    std::string reasons;
    for (const std::string& line : result.lines)
        reasons += "\n  " + line;
    return "the core fails qvhost check-core; mend it, or give --force to prime it all the same:" + reasons;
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

std::string SaveSnapshot(IPluginFactory* factory, const BundleLayout& layout, ModuleInfoClass& component)
{
    Parsed<std::unique_ptr<PluginInstance>> instance = PluginInstance::Create(factory);
    if (!instance.ok())
        return instance.error;
    const Parsed<std::unique_ptr<EditorSession>> session =
        EditorSession::Open((*instance.value)->controller(), (*instance.value)->name());
    if (!session.ok())
        return session.error;
    (*session.value)->window().pump(kSnapshotPaintSeconds);
    const std::string path = "Snapshots/" + component.cid + "_snapshot.png";
    if (std::string error = CreateFolder(layout.resourcesFolder + "\\Snapshots"); !error.empty())
        return error;
    if (std::string error = (*session.value)->saveScreenshot(layout.resourcesFolder + "\\" + path); !error.empty())
        return error;
    component.snapshots.push_back({1.0, path});
    return {};
}

// Loads the written module as a host does and describes it.
Parsed<ModuleInfo> DescribeModule(const BundleOptions& bundle, const BundleLayout& layout)
{
    using Result = Parsed<ModuleInfo>;
    Parsed<std::unique_ptr<PluginModule>> module = PluginModule::Load(layout.modulePath);
    if (!module.ok())
        return Result::Failure(module.error);
    IPluginFactory* factory = (*module.value)->factory();
    ModuleInfo info = ModuleInfoOfFactory(factory, FileStem(layout.modulePath));
    ModuleInfoClass* component = ComponentClass(info);
    if (!component)
        return Result::Failure("the module lists no audio component: did it find and describe its core?");
    if (bundle.snapshot)
        if (std::string error = SaveSnapshot(factory, layout, *component); !error.empty())
            return Result::Failure("no editor snapshot: " + error);
    if (!bundle.replaces.empty()) {
        ModuleInfoCompatibility compatibility{component->cid, {}};
        for (const std::string& cid : bundle.replaces)
            compatibility.oldCids.push_back(UpperCase(cid));
        info.compatibility.push_back(std::move(compatibility));
    }
    return Result::Success(std::move(info));
}

std::string WriteText(const std::string& path, const std::string& text)
{
    return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

BundleResult WriteBundle(const PrimeOptions& options, const std::vector<ModuleResource>& resources)
{
    const BundleOptions& bundle = *options.bundle;
    const BundleLayout layout = LayoutOfBundle(bundle.folder);
    if (std::string error = CheckCoreFile(bundle.core); !error.empty())
        return Failure(error);
    BundleResult result;
    if (std::string error = CheckCoreContract(options, result); !error.empty())
        return Failure(error);
    for (const std::string& folder : {layout.moduleFolder, layout.resourcesFolder})
        if (std::string error = CreateFolder(folder); !error.empty())
            return Failure(error);
    if (std::string error = WritePrimedModule(Util::ToUtf16(options.module), Util::ToUtf16(layout.modulePath), resources);
        !error.empty())
        return Failure(layout.modulePath + ": " + error);

    Parsed<ModuleInfo> info = Parsed<ModuleInfo>::Failure("");
    {
        PlacedCore placed = PlaceCoreForDescribing(options, layout.moduleFolder);
        if (!placed.core)
            return Failure(placed.error);
        result.lines.push_back("core for the module info: " + placed.core->describe());
        info = DescribeModule(bundle, layout);
    }
    // A bundle without its module info must not look complete.
    if (!info.ok()) {
        DeleteFileW(Util::ToUtf16(layout.modulePath).c_str());
        DeleteFileW(Util::ToUtf16(layout.moduleInfoPath).c_str());
        return Failure(info.error);
    }
    if (std::string error = WriteText(layout.moduleInfoPath, ModuleInfoJson(*info.value)); !error.empty())
        return Failure(error);
    result.lines.push_back("module: " + layout.modulePath);
    result.lines.push_back("module info: " + layout.moduleInfoPath);
    for (const ModuleInfoClass& item : info.value->classes) {
        result.lines.push_back("  class " + item.cid + " \"" + item.name + "\" (" + item.category + ")");
        for (const ModuleInfoSnapshot& snapshot : item.snapshots)
            result.lines.push_back("    snapshot " + layout.resourcesFolder + "\\" + snapshot.path);
    }
    return result;
}
