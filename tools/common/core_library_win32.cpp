#include "core_library.h"

#include <windows.h>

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

}  // namespace HostTool
