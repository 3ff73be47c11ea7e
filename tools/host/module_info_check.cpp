/*
 * Finds the bundle around a module, reads its module info file, builds the same structure from the
 * running factory and prints where the two differ. The steps run from cheap to costly and stop at
 * the first that settles the result. Having no bundle or no readable info file counts as a pass,
 * while text that does not parse or any difference counts as a failure.
 */
#include "module_info_check.h"

#include <algorithm>

#include "bundle_layout.h"
#include "factory_module_info.h"
#include "file_bytes.h"
#include "module_info_compare.h"
#include "module_info_json.h"

namespace HostTool {

namespace {

// A file counts as present only if its bytes can be read, and one readable candidate is enough.
bool AnyFileExists(const std::vector<std::string>& paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const std::string& path) { return ReadFileBytes(path).ok(); });
}

// A snapshot named in the module info that the bundle lacks is a disagreement of its own.
void AddMissingSnapshots(const ModuleInfo& written, const BundleLayout& bundle, std::vector<std::string>& lines)
{
    for (const ModuleInfoClass& item : written.classes)
        for (const ModuleInfoSnapshot& snapshot : item.snapshots)
            if (!AnyFileExists(SnapshotFileCandidates(bundle, snapshot.path)))
                lines.push_back("class " + item.cid + " snapshot \"" + snapshot.path + "\" is missing from the bundle");
}

}  // namespace

bool ReportModuleInfo(const std::string& modulePath, Steinberg::IPluginFactory* factory, std::ostream& out)
{
    const std::optional<BundleLayout> bundle = BundleOfModule(modulePath);
    if (!bundle) {
        out << "module info: none (the module is not in a bundle)\n";
        return true;
    }
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(bundle->moduleInfoPath);
    if (!bytes.ok()) {
        out << "module info: none (no " << bundle->moduleInfoPath << ")\n";
        return true;
    }
    out << "module info: " << bundle->moduleInfoPath << "\n";
    const Parsed<ModuleInfo> written = ReadModuleInfoJson(std::string(bytes.value->begin(), bytes.value->end()));
    if (!written.ok()) {
        out << "  unreadable: " << written.error << "\n";
        return false;
    }
    // The factory gives no name for the module as a whole here, so the file's stem is passed in to
    // stand beside the written name.
    const ModuleInfo running = ModuleInfoOfFactory(factory, FileStem(modulePath));
    std::vector<std::string> lines = ModuleInfoDisagreements(*written.value, running);
    // Snapshots are checked against the files of the bundle, not the factory, so their lines are
    // appended after the comparison and count towards the same verdict.
    AddMissingSnapshots(*written.value, *bundle, lines);
    if (lines.empty()) {
        out << "  agrees with the module: " << running.classes.size() << " classes\n";
        return true;
    }
    out << "  disagrees with the module:\n";
    for (const std::string& line : lines)
        out << "    " << line << "\n";
    return false;
}

}  // namespace HostTool
