#pragma once
// Makes primed copies of a module: the file copied and resources written into it, the way a
// vendor primes the hook for a product.
#include <windows.h>

#include <string>
#include <vector>

struct PrimedResource {
    std::wstring type;  // "QVHOOK" or "QVCORE"
    std::wstring name;  // "CONFIG", "SHORTNAME", "URL", "EMAIL" or "PATH"
    std::vector<unsigned char> bytes;
};

// Bytes of a text with its terminating NUL, as the resources hold them.
std::vector<unsigned char> TextResourceBytes(const std::string& text);

// Copies source to destination (replacing it) and writes the resources into the copy.
// Returns false, with the reason in *error, when any step fails.
bool PrimeModuleCopy(const std::wstring& source, const std::wstring& destination,
                     const std::vector<PrimedResource>& resources, std::string* error);

// Folder of the running test program, with a trailing backslash.
std::wstring TestProgramDirectory();
