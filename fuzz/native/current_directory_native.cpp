// Native stand-in for the Win32 Util::CurrentDirectory (path_win32.cpp), so that path expansion
// can run in the native fuzz build: the working directory with a trailing "/", "/" on failure.
#include <unistd.h>

#include <climits>
#include <string>

#include "util/path.h"

namespace Util {

std::string CurrentDirectory()
{
    char directory[PATH_MAX] = {};
    if (!getcwd(directory, sizeof directory))
        return "/";
    return std::string(directory) + "/";
}

}  // namespace Util
