#pragma once
// The VST 3 module info of a bundle (Contents/Resources/moduleinfo.json): what a host reads to list
// a module's classes without loading it.
#include <cstdint>
#include <string>
#include <vector>

namespace HostTool {

struct ModuleInfoSnapshot {
    double scaleFactor = 1.0;
    std::string path;  // relative to the bundle folder (in older module info: to Contents/Resources)
};

struct ModuleInfoClass {
    std::string cid;  // 32 hexadecimal digits, upper case
    std::string category;
    std::string name;
    std::string vendor;  // hosts show the factory's vendor for a class that names none
    std::string version;
    std::string sdkVersion;
    std::vector<std::string> subCategories;
    uint32_t classFlags = 0;
    int32_t cardinality = 0;
    std::vector<ModuleInfoSnapshot> snapshots;
};

struct ModuleInfoFactory {
    std::string vendor;
    std::string url;
    std::string email;
    bool unicode = false;
    bool classesDiscardable = false;
    bool componentNonDiscardable = false;
};

// Classes of earlier products that a class of this module replaces.
struct ModuleInfoCompatibility {
    std::string newCid;
    std::vector<std::string> oldCids;
};

struct ModuleInfo {
    std::string name;  // the module file's name without its extension
    std::string version;
    ModuleInfoFactory factory;
    std::vector<ModuleInfoCompatibility> compatibility;
    std::vector<ModuleInfoClass> classes;
};

}  // namespace HostTool
