/*
 * Makes a folder named after the process and a running number below the temporary folder, and
 * deletes it with its contents at the end. Failures to create the folder or anything in it are
 * reported as failures of the running test.
 */
#include "support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "util/utf.h"

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static std::atomic<int> created{0};
    // Process numbers come back: a folder an earlier, killed run left behind is passed over.
    bool made = false;
    for (int attempt = 0; attempt < 1000 && !made; ++attempt) {
        path_ = std::wstring(temp) + L"qv_scratch_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++created) + L"\\";
        // Only a name already taken leads to another attempt. Any other error ends the loop too,
        // and the attribute check below then reports the missing folder.
        made = CreateDirectoryW(path_.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS;
    }
    EXPECT_TRUE(made && GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES);
}

ScratchFolder::~ScratchFolder()
{
    // Taking the error code keeps remove_all from throwing out of the destructor, for instance
    // when a file is still open.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::utf8() const { return Util::ToUtf8(path_.c_str()); }

void ScratchFolder::createFile(const std::wstring& name) const
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the check.
    std::ofstream(std::filesystem::path(path_ + name)) << "x";
    EXPECT_TRUE(std::filesystem::is_regular_file(path_ + name));
}

void ScratchFolder::createFolder(const std::wstring& name) const
{
    EXPECT_TRUE(CreateDirectoryW((path_ + name).c_str(), nullptr));
}
