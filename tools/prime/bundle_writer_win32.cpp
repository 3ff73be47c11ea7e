#include "bundle_writer.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "bundle_description.h"
#include "bundle_layout.h"
#include "core_check.h"
#include "core_library.h"
#include "core_session.h"
#include "file_bytes.h"
#include "hook/core_path_rules.h"
#include "hook/hook_config.h"
#include "line_stream.h"
#include "module_info_json.h"
#include "module_info_texts.h"
#include "private_folder.h"
#include "start_format_check.h"
#include "util/owned_handle.h"
#include "util/utf.h"

using namespace HostTool;

namespace {

BundleResult Failure(std::string error) { return {std::move(error), {}}; }

std::string SystemError(const std::string& what) { return what + " failed, system error " + std::to_string(GetLastError()); }

std::string CreateFolder(const std::string& folder)
{
    // With an error_code the call reports failure instead of throwing. Missing parents are made
    // too, and a folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    return error ? "cannot create the folder " + folder + ": " + error.message() : std::string();
}

// A core the module could not use would only show up as a message box in the middle of priming.
// It is tried the way the module loads it, with its own folder searched for what it imports.
std::string CheckCoreFile(const std::string& core)
{
    // The loaded core is dropped again on return; this is a trial, and nothing of it is passed on
    // to the later steps.
    Parsed<std::unique_ptr<CoreLibrary>> loaded = CoreLibrary::Load(core);
    return loaded.ok() ? std::string() : loaded.error;
}

void WarnOfStartFormat(const PrimeOptions& options, BundleResult& result)
{
    const Parsed<std::unique_ptr<CoreLibrary>> library = CoreLibrary::Load(options.bundle->core);
    if (!library.ok())
        return;
    const std::string config = options.config.value_or(std::string());
    const CoreConnection core{(*library.value)->callback(), options.bundle->core,
                              ExtractCoreConfig(config).value.value_or(std::string()), options.shortName};
    qvcore::CoreDescription description;
    if (core.describe(qvcore::PluginFormat::Vst3, description) != 0)
        return;
    if (const std::optional<std::string> warning = StartFormatMismatch(config, description))
        result.lines.push_back("warning: " + *warning);
}

// A FAIL line of check-core's for a crash or a call that never returned in the checks that load,
// describe, open or unload the core.
bool EndsTheProcessWhenDescribed(const std::string& line)
{
    const bool describing = line.rfind("FAIL load: ", 0) == 0 || line.rfind("FAIL describe ", 0) == 0 ||
                            line.rfind("FAIL open and close: ", 0) == 0 || line.rfind("FAIL unload: ", 0) == 0;
    return describing && (line.find(": the core crashed in ") != std::string::npos ||
                          line.find(" did not return within ") != std::string::npos ||
                          line.find(": the process ended in ") != std::string::npos);
}

std::string Reasons(const std::vector<std::string>& lines)
{
    std::string reasons;
    for (const std::string& line : lines)
        reasons += "\n  " + line;
    return reasons;
}

// A core that fails check-core would reach hosts with the fault a vendor could have been told of;
// --force lets it through, the failures still listed. Each FAIL or WARN line is passed on the
// moment check-core knows it, as qvhost check-core shows it, rather than when every group is done.
std::string CheckCoreContract(const PrimeOptions& options, const CheckLineHandler& passOn, BundleResult& result)
{
    const BundleOptions& bundle = *options.bundle;
    const std::optional<std::string> coreConfig = ExtractCoreConfig(options.config.value_or(std::string())).value;
    std::vector<std::string> reported;
    bool unusable = false;
    int failed = 0;
    {
        LineStream out([&](const std::string& line) {
            if (line.rfind("FAIL ", 0) == 0 || line.rfind("WARN ", 0) == 0) {
                reported.push_back("check-core: " + line);
                passOn(reported.back());
            }
            unusable = unusable || EndsTheProcessWhenDescribed(line);
        });
        failed = CheckCore(bundle.core, coreConfig.value_or(std::string()), options.shortName, out);
    }
    // Writing the module info loads, describes and opens the core in this process.
    if (unusable)
        return "the core crashes or does not return when it is loaded, described, opened or unloaded, as qvprime "
               "does to write the module info, --force or not; mend it first:" + Reasons(reported);
    WarnOfStartFormat(options, result);
    if (failed == 0) {
        result.lines.push_back("check-core: the core passed");
        return {};
    }
    if (bundle.force) {
        result.lines.push_back("check-core: the core failed, primed all the same (--force)");
        return {};
    }
    reported.insert(reported.end(), result.lines.begin(), result.lines.end());
    return "the core fails qvhost check-core; mend it, or give --force to prime it all the same:" + Reasons(reported);
}

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& other) const
    {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

// Absent when the file does not exist. Whatever the spelling of two paths (letter case, relative,
// short names, links), the same identity is the same file.
std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    const Util::OwnedHandle file(CreateFileW(Util::ToUtf16(path).c_str(), 0,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information))
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

bool SameFile(const std::string& a, const std::string& b)
{
    const std::optional<FileIdentity> first = IdentityOf(a);
    return first && first == IdentityOf(b);
}

// A "PATH" with folders that names no file would leave the module without a core wherever it is
// installed.
std::string CheckCorePath(const PrimeOptions& options, const BundleLayout& layout)
{
    if (!options.corePath)
        return {};
    const bool bareName = options.corePath->find_first_of("/\\") == std::string::npos;
    if (!bareName && CorePathCandidates(*options.corePath, layout.moduleFolder).size() < 2)
        return "The core path " + *options.corePath + " names a folder, not a file";
    return {};
}

// A bare "PATH" file name: the core belongs in the bundle beside the module, and that copy is
// part of the bundle qvprime writes, as the module is. A core given from there is left alone.
std::string PlaceCoreInBundle(const PrimeOptions& options, const BundleLayout& layout)
{
    if (!options.corePath || options.corePath->find_first_of("/\\") != std::string::npos)
        return {};
    const std::string target = layout.moduleFolder + "\\" + *options.corePath;
    const std::string& core = options.bundle->core;
    if (SameFile(core, target))
        return {};
    if (!CopyFileW(Util::ToUtf16(core).c_str(), Util::ToUtf16(target).c_str(), FALSE))
        return SystemError("Copying the core to " + target);
    return {};
}

std::string CopySnapshots(const BundleDescription& description, const BundleLayout& layout)
{
    for (const SnapshotFile& snapshot : description.snapshots) {
        const std::string target = SnapshotFileCandidates(layout, snapshot.pathInBundle).front();
        if (std::string error = CreateFolder(target.substr(0, target.rfind('\\'))); !error.empty())
            return error;
        if (!CopyFileW(Util::ToUtf16(snapshot.madeAt).c_str(), Util::ToUtf16(target).c_str(), FALSE))
            return SystemError("Writing the snapshot " + target);
    }
    return {};
}

std::string WriteText(const std::string& path, const std::string& text)
{
    return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The module first, its module info last: a bundle that stops short of it does not look complete.
std::string WriteDescribedBundle(const PrimeOptions& options, const std::vector<ModuleResource>& resources,
                                 const BundleLayout& layout, const BundleDescription& description)
{
    for (const std::string& folder : {layout.moduleFolder, layout.resourcesFolder})
        if (std::string error = CreateFolder(folder); !error.empty())
            return error;
    if (std::string error = WritePrimedModule(Util::ToUtf16(options.module), Util::ToUtf16(layout.modulePath), resources);
        !error.empty())
        return layout.modulePath + ": " + error;
    std::string error = PlaceCoreInBundle(options, layout);
    if (error.empty())
        error = CopySnapshots(description, layout);
    if (error.empty())
        error = WriteText(layout.moduleInfoPath, ModuleInfoJson(description.info));
    if (!error.empty())
        DeleteFileW(Util::ToUtf16(layout.modulePath).c_str());
    return error;
}

}  // namespace

BundleResult WriteBundle(const PrimeOptions& options, const std::vector<ModuleResource>& resources,
                         const CheckLineHandler& passOn)
{
    const BundleOptions& bundle = *options.bundle;
    const BundleLayout layout = LayoutOfBundle(bundle.folder);
    if (std::string error = CheckCorePath(options, layout); !error.empty())
        return Failure(error);
    if (std::string error = CheckCoreFile(bundle.core); !error.empty())
        return Failure(error);
    BundleResult result;
    if (std::string error = CheckCoreContract(options, passOn, result); !error.empty())
        return Failure(error);
    Parsed<std::unique_ptr<PrivateFolder>> folder = PrivateFolder::Create();
    if (!folder.ok())
        return Failure(folder.error);
    // Nothing is written into the bundle before its module info is known to be complete.
    const Parsed<BundleDescription> description = DescribeBundle(options, resources, **folder.value);
    if (!description.ok())
        return Failure(description.error);
    if (const std::optional<std::string> problem = TextNotUtf8(description.value->info))
        return Failure(*problem);
    if (std::string error = WriteDescribedBundle(options, resources, layout, *description.value); !error.empty())
        return Failure(error);

    result.lines.push_back("module info from the core " + bundle.core);
    result.lines.push_back("module: " + layout.modulePath);
    result.lines.push_back("module info: " + layout.moduleInfoPath);
    for (const ModuleInfoClass& item : description.value->info.classes) {
        result.lines.push_back("  class " + item.cid + " \"" + item.name + "\" (" + item.category + ")");
        for (const ModuleInfoSnapshot& snapshot : item.snapshots)
            result.lines.push_back("    snapshot " + SnapshotFileCandidates(layout, snapshot.path).front());
    }
    return result;
}
