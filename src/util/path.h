#pragma once
// UTF-8 paths: normalised on assignment, turned into their native form (backslashes, no trailing
// separator) whenever they are handed to the operating system.
#include <optional>
#include <string>
#include <string_view>

namespace Util {

class Path {
public:
    Path() = default;
    explicit Path(std::string_view text) { Set(text); }

    // Blank text gives the empty path; otherwise the text is expanded (ExpandPath), not trimmed.
    void Set(std::string_view text);
    const std::string& String() const { return text_; }

    // Absolute means a drive letter ("C:") or a UNC start ("\\x", either separator); a text
    // starting with a single separator is relative. The empty text is not relative.
    static bool IsRelative(std::string_view text);
    // Lexical normal form with "/" separators; short 8.3 names (any "~") become long names.
    // The path is returned unchanged when a step fails.
    static std::string Canonical(std::string_view path);
    // Separators unified to "/", repeats collapsed (a leading "//" kept), ".." folded.
    static std::string Simplified(std::string_view text);
    // Simplified with exactly one trailing "/".
    static std::string AsDirectory(std::string_view text);
    // The form for operating-system calls: canonical, backslashes, no trailing separator.
    static std::string NativeString(std::string_view path);
    // Last component, trailing separators ignored; "C:name" gives "name".
    static std::string FileName(std::string_view path);

private:
    std::string text_;
};

// A leading "~" ("~", "~/", "~\") becomes the home folder (empty when unset) and "/"; a relative
// text is prefixed with the working directory. Reads HOME and the working directory now.
std::string ExpandPath(std::string_view text);
// The same with the home folder and the working directory (ending in "/") given.
std::string ExpandPath(std::string_view text, std::optional<std::string_view> home,
                       std::string_view currentDirectory);

// The process's working directory with a trailing "/"; "/" when it cannot be read.
std::string CurrentDirectory();

}  // namespace Util
