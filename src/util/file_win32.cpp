/*
 * Asks the C runtime about the native path in UTF-16; an empty path never exists.
 */
#include <io.h>

#include "util/file.h"
#include "util/utf.h"

namespace Util {

bool File::Exists() const
{
    const std::wstring native = ToUtf16(Path::NativeString(path_.String()));
    constexpr int kExistenceOnly = 0;
    return !native.empty() && _waccess(native.c_str(), kExistenceOnly) == 0;
}

}  // namespace Util
