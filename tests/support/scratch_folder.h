#pragma once
#include <string>

// A new empty folder below the temporary folder, removed with its contents at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With a trailing backslash.
    const std::wstring& path() const { return path_; }
    std::string utf8() const;
    void createFile(const std::wstring& name) const;
    void createFolder(const std::wstring& name) const;

private:
    std::wstring path_;
};
