#include "private_folder.h"

#include <windows.h>

#include "util/utf.h"

using HostTool::Parsed;

Parsed<std::unique_ptr<PrivateFolder>> PrivateFolder::Create()
{
    using Result = Parsed<std::unique_ptr<PrivateFolder>>;
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp) == 0)
        return Result::Failure("no temporary folder, system error " + std::to_string(GetLastError()));
    // A folder that exists already may be anyone's: the next name is tried.
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring path = std::wstring(temp) + L"qvprime-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(attempt) + L"\\";
        if (CreateDirectoryW(path.c_str(), nullptr))
            return Result::Success(std::unique_ptr<PrivateFolder>(new PrivateFolder(path)));
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return Result::Failure("cannot create a folder below " + Util::ToUtf8(temp) + ", system error " +
                           std::to_string(GetLastError()));
}

PrivateFolder::~PrivateFolder()
{
    for (const std::wstring& file : files_)
        DeleteFileW(file.c_str());
    RemoveDirectoryW(path_.c_str());
}

std::string PrivateFolder::file(const std::string& name)
{
    files_.push_back(path_ + Util::ToUtf16(name));
    return Util::ToUtf8(files_.back().c_str());
}
