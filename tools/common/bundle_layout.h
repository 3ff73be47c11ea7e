#pragma once
// Where things sit in a VST 3 bundle on 64-bit Windows:
// <Name>.vst3/Contents/x86_64-win/<Name>.vst3 and <Name>.vst3/Contents/Resources/moduleinfo.json.
// Paths are UTF-8 and may use either separator.
#include <optional>
#include <string>
#include <vector>

namespace HostTool {

struct BundleLayout {
    std::string bundleFolder;     // <Name>.vst3
    std::string moduleFolder;     // Contents\x86_64-win
    std::string modulePath;       // the module file
    std::string resourcesFolder;  // Contents\Resources
    std::string moduleInfoPath;   // Contents\Resources\moduleinfo.json
};

// The layout below a bundle folder, with backslashes; its name without ".vst3" names the module.
BundleLayout LayoutOfBundle(const std::string& bundleFolder);
// The bundle a module file sits in, or none when it is not in a bundle's module folder.
std::optional<BundleLayout> BundleOfModule(const std::string& modulePath);
// Where a class's editor snapshot lies, as module info names it: relative to the bundle folder,
// with forward slashes ("Contents/Resources/Snapshots/<CID>_snapshot.png"), as the SDK writes it.
std::string SnapshotPathInBundle(const std::string& cid);
// The files a snapshot path of module info may name, in the order they are tried: relative to the
// bundle folder, then, as module info was once written, relative to Contents\Resources.
std::vector<std::string> SnapshotFileCandidates(const BundleLayout& layout, const std::string& snapshotPath);
// The file name without folders and without its last extension.
std::string FileStem(const std::string& path);

}  // namespace HostTool
