#pragma once
// Writes the product's module: a copy of the hook module with its resources, made under a
// temporary name beside the output and renamed into place only when complete.
#include <string>
#include <vector>

struct ModuleResource {
    const wchar_t* type;  // "QVHOOK" or "QVCORE"
    const wchar_t* name;  // "CONFIG", "SHORTNAME", "URL", "EMAIL" or "PATH"
    std::string text;     // written with its terminating NUL
};

// Returns an empty text on success, else what failed.
std::string WritePrimedModule(const std::wstring& module, const std::wstring& out,
                              const std::vector<ModuleResource>& resources);
