#include "core_lookup.h"

#include <vector>

#include "hook/core_path_rules.h"
#include "hook/hook_resource.h"
#include "hook/hook_resource_text.h"
#include "util/module_directory.h"
#include "util/registry_key.h"
#include "util/utf.h"

namespace HostTool {
namespace {

bool FileExists(const std::string& utf8Path)
{
    const DWORD attributes = GetFileAttributesW(Util::ToUtf16(Util::Path::NativeString(utf8Path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The value's text, or why there is none.
std::string RegistryValue(HKEY root, const std::string& key)
{
    const Util::RegistryKey opened = Util::OpenRegistryKey(root, Util::ToUtf16(key), KEY_QUERY_VALUE);
    if (!opened)
        return "no such key";
    const std::wstring name = Util::ToUtf16(kCorePathValueName);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return "no value " + std::string(kCorePathValueName);
    if (type != REG_SZ)
        return "a value " + std::string(kCorePathValueName) + " that is not text";
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    const std::string path = Util::ToUtf8(text.data());
    if (path.empty())
        return std::string(kCorePathValueName) + " is empty";
    return std::string(kCorePathValueName) + " = \"" + path + "\"" + (FileExists(path) ? " (the file exists)" : " (no such file)");
}

std::string DescribeRegistry(HMODULE module)
{
    const ResourceLookup shortNameResource = LookUpResource(module, "QVHOOK", "SHORTNAME");
    const std::optional<std::string> shortName = ShortNameFromResourceBytes(shortNameResource.bytes).value;
    if (!shortName)
        return "it has no usable SHORTNAME resource, so no registry key to read";
    std::string key = kCoreRegistryKeyTemplate;
    key.replace(key.find("{}"), 2, *shortName);
    return "it read the registry: HKEY_CURRENT_USER\\" + key + ": " + RegistryValue(HKEY_CURRENT_USER, key) +
           "; HKEY_LOCAL_MACHINE\\" + key + ": " + RegistryValue(HKEY_LOCAL_MACHINE, key);
}

}  // namespace

std::string DescribeCoreLookup(HMODULE module)
{
    const ResourceLookup pathResource = LookUpResource(module, "QVCORE", "PATH");
    std::string lookup;
    if (pathResource.status == ResourceLookup::Status::Found) {
        const CorePathResourceText resource = ReadCorePathResourceBytes(pathResource.bytes);
        if (resource.problem) {
            std::string problem(*resource.problem);  // the module's message, without its error code
            if (const size_t code = problem.find(" [0x%1]"); code != std::string::npos)
                problem.erase(code);
            lookup = "its PATH resource names no file (\"" + problem + "\")";
        } else {
            lookup = "its PATH resource \"" + resource.text + "\" names";
            bool first = true;
            for (const Util::Path& candidate : CorePathCandidates(resource.text, Util::ModuleDirectory(module))) {
                const bool exists = FileExists(candidate.String());
                lookup += std::string(first ? " " : ", then ") + Util::Path::NativeString(candidate.String()) +
                          (exists ? " (the file exists)" : " (no such file)");
                if (exists) {
                    lookup += ": the core is there but gave no description of the product (check it with qvhost check-core)";
                    return lookup;
                }
                first = false;
            }
        }
        return lookup + "; " + DescribeRegistry(module);
    }
    return "it has no PATH resource; " + DescribeRegistry(module);
}

}  // namespace HostTool
