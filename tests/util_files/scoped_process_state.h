#pragma once
// Process-wide state a test changes and puts back: an environment variable of the C runtime,
// the working directory, a scratch folder.
#include <optional>
#include <string>

class ScopedEnvironmentVariable {
public:
    // nullopt removes the variable for the scope.
    ScopedEnvironmentVariable(std::string name, std::optional<std::string> value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::wstring& directory);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::wstring previous_;
};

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
