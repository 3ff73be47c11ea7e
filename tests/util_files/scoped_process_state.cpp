/*
 * Saves a piece of process-wide state in each constructor, changes it, and puts it back in the
 * destructor.
 */
#include "scoped_process_state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <direct.h>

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
    // Copied into a string before the change, because the pointer from getenv may not outlive it.
    // A variable that was unset leaves previous_ empty, and the destructor then removes it again.
    if (const char* previous = std::getenv(name_.c_str()))
        previous_ = previous;
    PutEnvironment(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { PutEnvironment(name_, previous_); }

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::wstring& directory)
{
    // The old directory has to be read before the switch.
    wchar_t previous[MAX_PATH] = {};
    EXPECT_NE(_wgetcwd(previous, MAX_PATH), nullptr);
    previous_ = previous;
    EXPECT_EQ(_wchdir(directory.c_str()), 0);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() { _wchdir(previous_.c_str()); }
