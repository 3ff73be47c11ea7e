#include "scoped_process_state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <direct.h>
#include <filesystem>
#include <fstream>

#include "util/utf.h"

namespace {

// The C runtime's copy of the environment is what getenv reads; "NAME=" removes a variable.
void PutEnvironment(const std::string& name, const std::optional<std::string>& value)
{
    ASSERT_EQ(_putenv((name + "=" + value.value_or("")).c_str()), 0) << name;
}

}  // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, std::optional<std::string> value)
    : name_(std::move(name))
{
    if (const char* previous = std::getenv(name_.c_str()))
        previous_ = previous;
    PutEnvironment(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { PutEnvironment(name_, previous_); }

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::wstring& directory)
{
    wchar_t previous[MAX_PATH] = {};
    EXPECT_NE(_wgetcwd(previous, MAX_PATH), nullptr);
    previous_ = previous;
    EXPECT_EQ(_wchdir(directory.c_str()), 0);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() { _wchdir(previous_.c_str()); }

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static int created = 0;
    path_ = std::wstring(temp) + L"qv_files_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++created) + L"\\";
    EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr));
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::utf8() const { return Util::ToUtf8(path_.c_str()); }

void ScratchFolder::createFile(const std::wstring& name) const
{
    std::ofstream(std::filesystem::path(path_ + name)) << "x";
    EXPECT_TRUE(std::filesystem::is_regular_file(path_ + name));
}

void ScratchFolder::createFolder(const std::wstring& name) const
{
    EXPECT_TRUE(CreateDirectoryW((path_ + name).c_str(), nullptr));
}
