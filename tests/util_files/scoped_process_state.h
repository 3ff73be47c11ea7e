#pragma once
// Process-wide state a test changes and puts back: an environment variable of the C runtime,
// the working directory.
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
