#pragma once
// One file named by its path, with an optional C runtime stream it owns. The module only asks
// whether a file exists.
#include <boost/outcome/result.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "util/error.h"
#include "util/path.h"

namespace Util {

class File {
public:
    // Category "File"; the path is kept in its native form.
    class Error : public BasicError<Error> {
    public:
        // An empty file error, as the result type needs one.
        Error();
        Error(const Path& path, int32_t code, std::string messageTemplate, std::vector<std::string> arguments,
              int32_t systemError, bool hasSystemError);

        const std::string& NativePath() const { return nativePath_; }
        int32_t SystemError() const { return systemError_; }
        bool HasSystemError() const { return hasSystemError_; }
        const std::vector<std::string>& Details() const { return details_; }

    private:
        std::string nativePath_;
        int32_t systemError_ = 0;
        bool hasSystemError_ = false;
        std::vector<std::string> details_;
    };

    using Result = boost::outcome_v2::result<void, Error, boost::outcome_v2::policy::throw_bad_result_access<Error, void>>;

    static constexpr int32_t kCloseFailed = 5;

    explicit File(Path path);
    // Takes ownership of a stream already open on the file.
    File(Path path, std::FILE* stream);
    // Closes the stream; a failure to close goes unreported.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const Path& GetPath() const { return path_; }
    // True when something (a file or a folder) exists at the path's native form.
    bool Exists() const;
    // Success when no stream is open; the stream is released whether or not closing succeeds.
    Result Close();

private:
    Path path_;
    std::FILE* stream_ = nullptr;
};

}  // namespace Util
