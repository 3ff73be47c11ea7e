#pragma once
#include <windows.h>

#include <string>

namespace Util {

// Folder of the module's file with its trailing backslash (null: the process's executable);
// ".\" when the file name cannot be had.
std::string ModuleDirectory(HMODULE module);

}  // namespace Util
