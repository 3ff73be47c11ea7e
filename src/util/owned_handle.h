#pragma once
// A kernel object handle (file, pipe, process, mapping, mutex), closed when its owner goes. Null
// and INVALID_HANDLE_VALUE, the two ways Win32 says "no handle", are never closed.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace Util {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

}  // namespace Util
