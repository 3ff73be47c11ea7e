#pragma once
// A new folder of qvprime's own below the temporary folder, for files nobody else may see or stand
// in for. At the end the files put there through file() are deleted, then the folder if that left
// it empty: nothing of anyone else's is ever deleted.
#include <memory>
#include <string>
#include <vector>

#include "parsed.h"

class PrivateFolder {
public:
    static HostTool::Parsed<std::unique_ptr<PrivateFolder>> Create();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The UTF-8 path of a file of this name in the folder, to be deleted at the end.
    std::string file(const std::string& name);

private:
    explicit PrivateFolder(std::wstring path) : path_(std::move(path)) {}

    std::wstring path_;  // with a trailing backslash
    std::vector<std::wstring> files_;
};
