/*
 * Reads the executable's path and version resource afresh on every call; nothing is cached. The
 * path leads to one block of version information, and queries return pointers into that block, so
 * the public functions keep it alive while they copy out texts or numbers. A failed step ends in
 * an empty result.
 */
#include "util/host_identity.h"

#include "util/number_format.h"
#include "util/path.h"
#include "util/text.h"

#include <windows.h>
#include <winver.h>

#include <cstring>
#include <vector>

namespace Util {

namespace {

// Empty when the query fails or the path does not fit (a cut path names another file).
std::string ExecutablePath()
{
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A cut path is reported with length MAX_PATH, a complete one without its terminator, so with
    // at most MAX_PATH - 1.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::string(buffer, length);
}

// The executable's whole version information; empty when it has none.
std::vector<char> ExecutableVersionInfo()
{
    const std::string path = ExecutablePath();
    if (path.empty())
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data()))
        return {};
    return info;
}

std::string StringValue(const std::vector<char>& info, const std::string& subBlock)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), subBlock.c_str(), &value, &length) || !value)
        return {};
    const char* text = static_cast<const char*>(value);
    // The length may count the terminating NUL; strnlen stops before it, and stays within the
    // value if there is none.
    return std::string(text, strnlen(text, length));
}

}  // namespace

std::string HostExecutableName()
{
    const std::string path = ExecutablePath();
    if (path.empty())
        return {};
    return Path::FileName(Path(path).String());
}

std::string HostVersionString(std::string_view key)
{
    const std::vector<char> info = ExecutableVersionInfo();
    if (info.empty())
        return {};
    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &translations, &size) || !translations)
        return {};
    constexpr NumberFormat kFourHexDigits{4, true};
    const auto* entries = static_cast<const Translation*>(translations);
    for (UINT i = 0; i < size / sizeof(Translation); ++i) {
        std::string subBlock = "\\StringFileInfo\\%1%2\\%3";
        // String tables are named by language and code page, four hex digits each: 0x0409 and
        // 0x04B0 with the key "FileDescription" give "\StringFileInfo\040904B0\FileDescription".
        subBlock = Arg(subBlock, ToString(entries[i].language, 16, kFourHexDigits));
        subBlock = Arg(subBlock, ToString(entries[i].codePage, 16, kFourHexDigits));
        subBlock = Arg(subBlock, key);
        if (std::string text = StringValue(info, subBlock); !text.empty())
            return text;
    }
    return {};
}

std::optional<FixedFileVersion> HostFixedFileVersion()
{
    const std::vector<char> info = ExecutableVersionInfo();
    if (info.empty())
        return std::nullopt;
    void* value = nullptr;
    UINT length = 0;
    // The root block "\" holds the fixed numbers; a block shorter than the structure is refused
    // before it is read.
    if (!VerQueryValueA(info.data(), "\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FixedFileVersion{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

}  // namespace Util
