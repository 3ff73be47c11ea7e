/*
 * Ties an optional C stream to a path and closes it at most once, through Close() or at the latest
 * in the destructor.
 */
#include "util/file.h"

#include <cerrno>
#include <utility>

namespace Util {

File::Error::Error() : BasicError<Error>("File", 0, {}, {}) {}

File::Error::Error(const Path& path, int32_t code, std::string messageTemplate, std::vector<std::string> arguments,
                   int32_t systemError, bool hasSystemError)
    : BasicError<Error>("File", code, std::move(messageTemplate), std::move(arguments)),
      nativePath_(Path::NativeString(path.String())), systemError_(systemError), hasSystemError_(hasSystemError)
{
}

File::File(Path path) : path_(std::move(path)) {}

File::File(Path path, std::FILE* stream) : path_(std::move(path)), stream_(stream) {}

// A destructor has nobody to report to: a failed close is dropped.
File::~File() { static_cast<void>(Close()); }

File::Result File::Close()
{
    if (!stream_)
        return boost::outcome_v2::success();
    // The member is cleared before fclose, because a stream is unusable even after a failed close;
    // a second Close() or the destructor then finds nothing to close.
    std::FILE* stream = std::exchange(stream_, nullptr);
    if (std::fclose(stream) == 0)
        return boost::outcome_v2::success();
    return Error(path_, kCloseFailed, "Close failed", {}, errno, true);
}

}  // namespace Util
