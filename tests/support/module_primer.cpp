/*
 * Copies a module and writes resources into the copy as a single update that is either committed
 * whole or discarded. The open update is owned by a smart pointer, so an early return drops the
 * changes, though the copied file itself stays.
 */
#include "support/module_primer.h"

#include <memory>

namespace {

struct UpdateHandleCloser {
    void operator()(HANDLE update) const { EndUpdateResourceW(update, TRUE); }
};
using UpdateHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, UpdateHandleCloser>;

// Reads the thread's last error, so it has to be called right after the failed step, before
// another system call replaces the code.
std::string Failure(const char* step) { return std::string(step) + " failed, error " + std::to_string(GetLastError()); }

}  // namespace

std::vector<unsigned char> TextResourceBytes(const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

bool PrimeModuleCopy(const std::wstring& source, const std::wstring& destination,
                     const std::vector<PrimedResource>& resources, std::string* error)
{
    if (!CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
        *error = Failure("CopyFileW");
        return false;
    }
    // FALSE keeps the resources the copied module already has; the new ones are added or replace
    // those of the same type, name and language.
    UpdateHandle update(BeginUpdateResourceW(destination.c_str(), FALSE));
    if (!update) {
        *error = Failure("BeginUpdateResourceW");
        return false;
    }
    for (const PrimedResource& resource : resources) {
        // A null pointer with size 0 tells UpdateResourceW to delete the resource, so an entry
        // without bytes removes it from the copy.
        void* data = resource.bytes.empty() ? nullptr : const_cast<unsigned char*>(resource.bytes.data());
        if (!UpdateResourceW(update.get(), resource.type.c_str(), resource.name.c_str(),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), data,
                             static_cast<DWORD>(resource.bytes.size()))) {
            *error = Failure("UpdateResourceW");
            return false;
        }
    }
    // Committing the update releases the handle; the deleter only discards on failure paths.
    if (!EndUpdateResourceW(update.release(), FALSE)) {
        *error = Failure("EndUpdateResourceW");
        return false;
    }
    return true;
}

std::wstring TestProgramDirectory()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path, length);
    // The + 1 keeps the backslash: C:\t\run.exe becomes C:\t\.
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}
