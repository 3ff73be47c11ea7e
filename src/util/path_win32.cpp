#include <windows.h>

#include <climits>
#include <cwchar>
#include <direct.h>
#include <filesystem>
#include <optional>
#include <system_error>

#include "util/module_directory.h"
#include "util/path.h"
#include "util/text.h"
#include "util/utf.h"

namespace Util {

namespace {

constexpr int kCurrentDirectoryLimit = 1023;
constexpr DWORD kModuleFileNameLimit = 4095;

// Short 8.3 names carry a "~": only the file system knows their long form.
std::string LongPathName(std::string_view path)
{
    std::string text(path);
    if (StartsWith(text, "\\\\?\\"))
        text.erase(0, 4);
    text = ReplaceAll(text, "/", "\\");
    const size_t end = text.find_last_not_of('\\');
    if (end == std::string::npos)
        return std::string(path);
    text.erase(end + 1);
    if (StartsWith(text, "\\\\"))
        return text;

    const std::wstring wide = ToUtf16(text);
    if (wide.empty())
        return std::string(path);
    const DWORD needed = GetLongPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0)
        return std::string(path);
    std::wstring longName(needed + 1, L'\0');
    const DWORD length = GetLongPathNameW(wide.c_str(), longName.data(), needed + 1);
    if (length == 0 || length > needed)
        return std::string(path);
    return ToUtf8(longName.c_str());
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Length of a leading UNC server name ("//server"), 0 when the path has none. This library's
// lexical normal form does not know UNC names: it would fold their two separators into one.
size_t UncServerLength(std::string_view path)
{
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || IsSeparator(path[2]))
        return 0;
    const size_t end = path.find_first_of("/\\", 2);
    return end == std::string_view::npos ? path.size() : end;
}

// The wide form of UTF-8 bytes; nothing when they are not UTF-8. Converted here rather than by
// the path class, whose conversion facets make the thread library create a record of the
// calling thread that stays behind when the module unloads.
std::optional<std::wstring> StrictUtf16(std::string_view utf8)
{
    if (utf8.empty())
        return std::wstring();
    if (utf8.size() > INT_MAX)
        return std::nullopt;
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), needed) != needed)
        return std::nullopt;
    return wide;
}

// Bytes that are not UTF-8 leave the path as given.
std::string LexicallyNormal(std::string_view path)
{
    const size_t serverLength = UncServerLength(path);
    const std::optional<std::wstring> rest = StrictUtf16(path.substr(serverLength));
    if (!rest)
        return std::string(path);
    const std::string normal = ToUtf8(std::filesystem::path(*rest).lexically_normal().c_str());
    const std::string server = serverLength == 0 ? "" : "//" + std::string(path.substr(2, serverLength - 2));
    return server + ReplaceAll(normal, "\\", "/");
}

}  // namespace

std::string CurrentDirectory()
{
    wchar_t directory[kCurrentDirectoryLimit + 1] = {};
    if (!_wgetcwd(directory, kCurrentDirectoryLimit))
        return "/";
    return ToUtf8(directory) + "/";
}

std::string Path::Canonical(std::string_view path)
{
    if (path.find('~') != std::string_view::npos)
        return LongPathName(path);
    return LexicallyNormal(path);
}

std::string Path::NativeString(std::string_view path)
{
    std::string native = ReplaceAll(AsDirectory(Canonical(path)), "/", "\\");
    if (EndsWith(native, "\\"))
        native.pop_back();
    return native;
}

std::string ModuleDirectory(HMODULE module)
{
    // A name of the buffer's full length has been cut short: no terminator fitted.
    wchar_t fileName[kModuleFileNameLimit + 1] = {};
    const DWORD length = GetModuleFileNameW(module, fileName, kModuleFileNameLimit);
    if (length == 0 || length >= kModuleFileNameLimit)
        return ".\\";
    const std::string name = ToUtf8(fileName);
    const size_t separator = name.find_last_of('\\');
    if (separator == std::string::npos)
        return ".\\";
    return name.substr(0, separator + 1);
}

}  // namespace Util
