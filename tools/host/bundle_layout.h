#pragma once
// Where things sit in a VST 3 bundle on 64-bit Windows:
// <Name>.vst3/Contents/x86_64-win/<Name>.vst3 and <Name>.vst3/Contents/Resources/moduleinfo.json.
// Paths are UTF-8 and may use either separator.
#include <optional>
#include <string>

namespace HostTool {

struct BundleLayout {
    std::string moduleFolder;     // Contents\x86_64-win
    std::string modulePath;       // the module file
    std::string resourcesFolder;  // Contents\Resources
    std::string moduleInfoPath;   // Contents\Resources\moduleinfo.json
};

// The layout below a bundle folder, with backslashes; its name without ".vst3" names the module.
BundleLayout LayoutOfBundle(const std::string& bundleFolder);
// The bundle a module file sits in, or none when it is not in a bundle's module folder.
std::optional<BundleLayout> BundleOfModule(const std::string& modulePath);
// The file name without folders and without its last extension.
std::string FileStem(const std::string& path);

}  // namespace HostTool
