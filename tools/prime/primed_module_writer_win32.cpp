/*
 * Copies the module, adds the resources to the copy and moves the copy over the output. Two owners
 * clean up on early returns: ResourceUpdate discards an uncommitted update, and TemporaryFile
 * deletes the copy. The update is finished inside WriteResources, so the file is no longer being
 * edited when it is renamed or deleted.
 */
#include "primed_module_writer.h"

#include <windows.h>

#include <memory>


namespace {

// An update that is never committed is discarded.
struct ResourceUpdateDiscarder {
    // TRUE discards the changes. unique_ptr does not call this for a null handle, so a failed
    // BeginUpdateResourceW needs no special case.
    void operator()(HANDLE update) const { EndUpdateResourceW(update, TRUE); }
};
using ResourceUpdate = std::unique_ptr<std::remove_pointer_t<HANDLE>, ResourceUpdateDiscarder>;

// The temporary copy is deleted unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty())
            DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& path() const { return path_; }
    // An empty path tells the destructor that there is nothing left to delete.
    void keep() { path_.clear(); }

private:
    std::wstring path_;
};

std::string Failure(const char* step) { return std::string(step) + " failed, system error " + std::to_string(GetLastError()); }

std::string WriteResources(const std::wstring& path, const std::vector<ModuleResource>& resources)
{
    // FALSE keeps the resources the module already has; ours are added or replace those of the
    // same type, name and language.
    ResourceUpdate update(BeginUpdateResourceW(path.c_str(), FALSE));
    if (!update)
        return Failure("BeginUpdateResourceW");
    for (const ModuleResource& resource : resources) {
        // A copy, because the NUL has to be part of the data. "Synth" is written as 6 bytes, and
        // an empty text still as 1.
        std::string bytes = resource.text;
        bytes.push_back('\0');
        if (!UpdateResourceW(update.get(), resource.type, resource.name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                             bytes.data(), static_cast<DWORD>(bytes.size())))
            return Failure("UpdateResourceW");
    }
    // Committing closes the handle; the discarder is left for the failure paths above.
    if (!EndUpdateResourceW(update.release(), FALSE))
        return Failure("EndUpdateResourceW");
    return {};
}

}  // namespace

std::string WritePrimedModule(const std::wstring& module, const std::wstring& out,
                              const std::vector<ModuleResource>& resources)
{
    TemporaryFile temporary(out + L".qvprime-tmp");
    if (!CopyFileW(module.c_str(), temporary.path().c_str(), FALSE))
        return Failure("Copying the module");
    std::string error = WriteResources(temporary.path(), resources);
    if (!error.empty())
        return error;
    // Replaces the product of an earlier run. Until this call succeeds, the earlier file stays as
    // it was.
    if (!MoveFileExW(temporary.path().c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failure("Renaming the written module");
    temporary.keep();
    return {};
}
