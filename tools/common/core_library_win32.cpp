#include "core_library.h"

#include <windows.h>
#include <psapi.h>

#include <vector>

#include "util/utf.h"

using namespace qvcore;

namespace HostTool {

void CoreLibrary::LibraryRelease::operator()(void* library) const { FreeLibrary(static_cast<HMODULE>(library)); }

Parsed<std::unique_ptr<CoreLibrary>> CoreLibrary::Load(const std::string& path)
{
    using Result = Parsed<std::unique_ptr<CoreLibrary>>;
    if (GetFileAttributesW(Util::ToUtf16(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return Result::Failure("the core '" + path + "' does not exist");
    // The altered search starts from the folder of an absolute path only.
    wchar_t absolute[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(Util::ToUtf16(path).c_str(), MAX_PATH * 4, absolute, nullptr);
    if (length == 0 || length >= MAX_PATH * 4)
        return Result::Failure("the core path '" + path + "' cannot be made absolute");
    // No "file not found" box from the system for a missing dependency: the error is reported here.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(absolute, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD loadError = GetLastError();
    SetErrorMode(previousMode);
    if (!module)
        return Result::Failure("cannot load '" + path + "' as a 64-bit Windows library (error " +
                               std::to_string(loadError) + ")");
    std::unique_ptr<CoreLibrary> loaded(new CoreLibrary);
    loaded->library_.reset(module);
    loaded->callback_ = reinterpret_cast<CoreCallbackFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "PluginCoreCallback")));
    if (!loaded->callback_)
        return Result::Failure("'" + path + "' does not export PluginCoreCallback");
    return Result::Success(std::move(loaded));
}

std::optional<LoadedCore> FindLoadedCore()
{
    std::vector<HMODULE> modules(256);
    DWORD bytes = 0;
    while (EnumProcessModules(GetCurrentProcess(), modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                              &bytes) &&
           bytes > modules.size() * sizeof(HMODULE))
        modules.resize(bytes / sizeof(HMODULE));
    modules.resize(bytes / sizeof(HMODULE));
    for (HMODULE module : modules) {
        const auto callback = reinterpret_cast<CoreCallbackFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "PluginCoreCallback")));
        if (!callback)
            continue;
        wchar_t path[MAX_PATH * 4];
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH * 4);
        return LoadedCore{callback, length > 0 && length < MAX_PATH * 4 ? Util::ToUtf8(path) : std::string()};
    }
    return std::nullopt;
}

}  // namespace HostTool
