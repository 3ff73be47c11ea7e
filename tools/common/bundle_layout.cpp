#include "bundle_layout.h"

#include <algorithm>
#include <cctype>

namespace HostTool {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The path without trailing separators.
std::string Trimmed(std::string path)
{
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

size_t LastSeparator(const std::string& path)
{
    const auto found = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    return found == path.rend() ? std::string::npos : static_cast<size_t>(path.rend() - found - 1);
}

std::string FileName(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Parent(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// Windows compares file names without regard to letter case.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string FileStem(const std::string& path)
{
    const std::string name = FileName(Trimmed(path));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

BundleLayout LayoutOfBundle(const std::string& bundleFolder)
{
    std::string bundle = Trimmed(bundleFolder);
    std::replace(bundle.begin(), bundle.end(), '/', '\\');
    const std::string contents = bundle + "\\Contents";
    BundleLayout layout;
    layout.bundleFolder = bundle;
    layout.moduleFolder = contents + "\\x86_64-win";
    layout.modulePath = layout.moduleFolder + "\\" + FileStem(bundle) + ".vst3";
    layout.resourcesFolder = contents + "\\Resources";
    layout.moduleInfoPath = layout.resourcesFolder + "\\moduleinfo.json";
    return layout;
}

std::string SnapshotPathInBundle(const std::string& cid) { return "Contents/Resources/Snapshots/" + cid + "_snapshot.png"; }

std::vector<std::string> SnapshotFileCandidates(const BundleLayout& layout, const std::string& snapshotPath)
{
    std::string path = snapshotPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return {layout.bundleFolder + "\\" + path, layout.resourcesFolder + "\\" + path};
}

std::optional<BundleLayout> BundleOfModule(const std::string& modulePath)
{
    const std::string moduleFolder = Parent(Trimmed(modulePath));
    const std::string contents = Parent(moduleFolder);
    const std::string bundle = Parent(contents);
    if (!SameName(FileName(moduleFolder), "x86_64-win") || !SameName(FileName(contents), "Contents") ||
        bundle.empty())
        return std::nullopt;
    BundleLayout layout = LayoutOfBundle(bundle);
    // The module keeps the path it was given.
    layout.moduleFolder = moduleFolder;
    layout.modulePath = modulePath;
    return layout;
}

}  // namespace HostTool
