/*
 * Works on path text by string rules alone; what it takes from outside is HOME and the working
 * directory, read by the one-argument ExpandPath. Path::Set stores the expanded text without
 * simplifying it. Simplified does the lexical work in a fixed order: slashes are unified and runs
 * collapsed before the text is split, so that FoldParentReferences meets empty components at the
 * front only. AsDirectory builds on Simplified, while FileName reads the raw text and accepts
 * either separator.
 */
#include "util/path.h"

#include <cstdlib>
#include <vector>

#include "util/text.h"

namespace Util {

namespace {

constexpr std::string_view kLongPathPrefix = "\\\\?\\";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The empty component of a leading "/" (two for "//") or a drive at the start.
bool IsRoot(const std::vector<std::string>& components, size_t index)
{
    const std::string& component = components[index];
    return component.empty() || (index == 0 && component.size() == 2 && component[1] == ':');
}

// Removes the pair of a ".." and the name before it. A ".." after a root goes alone (nothing is
// above a root); a ".." at the start or after another ".." stays, and a "." before a ".." is
// dropped so that the ".." reaches the name it belongs to.
void FoldParentReferences(std::vector<std::string>& components)
{
    // Starts at 1 because each step looks at the component before; a ".." at index 0 has nothing
    // to remove and stays.
    size_t i = 1;
    while (i < components.size()) {
        if (components[i] != "..") {
            ++i;
            continue;
        }
        // Refers into the vector, so it must not be read after an erase below.
        const std::string& previous = components[i - 1];
        if (previous == "..") {
            ++i;
        } else if (previous == ".") {
            components.erase(components.begin() + static_cast<std::ptrdiff_t>(i - 1));
            // The ".." has moved down one place and is looked at again: "a/./.." becomes "a/..",
            // then nothing.
            i = i > 1 ? i - 1 : 1;
        } else if (IsRoot(components, i - 1)) {
            // The index stays, since the next component has moved into this place: "C:/../a"
            // becomes "C:/a".
            components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // "a/b/../c" at index 2 loses "b" and "..", leaving "a/c" with the index back at 1.
            components.erase(components.begin() + static_cast<std::ptrdiff_t>(i - 1),
                             components.begin() + static_cast<std::ptrdiff_t>(i + 1));
            i = i > 1 ? i - 1 : 1;
        }
    }
}

std::string Join(const std::vector<std::string>& components)
{
    std::string joined;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            joined += '/';
        joined += components[i];
    }
    return joined;
}

}  // namespace

void Path::Set(std::string_view text)
{
    // Without the blank test, a text of spaces would count as relative and become the working
    // directory followed by those spaces.
    text_ = SimplifyWhitespace(text).empty() ? std::string() : ExpandPath(text);
}

bool Path::IsRelative(std::string_view text)
{
    // Keeps ExpandPath from turning an empty text into the working directory.
    if (text.empty())
        return false;
    const bool driveLetter = text.size() >= 2 && text[1] == ':';
    const bool unc = text.size() >= 3 && IsSeparator(text[0]) && IsSeparator(text[1]);
    return !driveLetter && !unc;
}

std::string Path::Simplified(std::string_view text)
{
    if (text.empty())
        return {};
    // Must come before the slashes are unified, because the prefix is spelled with backslashes.
    if (StartsWith(text, kLongPathPrefix))
        text.remove_prefix(kLongPathPrefix.size());
    std::string slashed = ReplaceAll(text, "\\", "/");

    const size_t lastNonSlash = slashed.find_last_not_of('/');
    // Nothing but slashes is the root; the text is empty here when it consisted of the prefix
    // alone.
    if (lastNonSlash == std::string::npos)
        return slashed.empty() ? slashed : "/";
    slashed.erase(lastNonSlash + 1);

    // A leading "//" names a UNC server and stays; elsewhere a run of slashes is one separator.
    const size_t restStart = StartsWith(slashed, "//") ? 2 : 0;
    std::string collapsed = slashed.substr(0, restStart);
    for (size_t i = restStart; i < slashed.size(); ++i) {
        // The test against restStart keeps the look back from reaching before the text or into the
        // leading "//": "//server//share" becomes "//server/share".
        if (slashed[i] == '/' && i > restStart && slashed[i - 1] == '/')
            continue;
        collapsed += slashed[i];
    }

    std::vector<std::string> components = Split(collapsed, '/');
    FoldParentReferences(components);
    return Join(components);
}

std::string Path::AsDirectory(std::string_view text)
{
    // A result that already ends in "/", such as the root, would now have two; the loop takes the
    // surplus off. Empty text gives "/".
    std::string directory = Simplified(text) + "/";
    while (EndsWith(directory, "//"))
        directory.pop_back();
    return directory;
}

std::string Path::FileName(std::string_view path)
{
    const size_t end = path.find_last_not_of("/\\");
    if (end == std::string_view::npos)
        return {};
    path = path.substr(0, end + 1);
    const size_t separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos)
        return std::string(path.substr(separator + 1));
    // Reached only when no separator is left, so "C:" alone gives an empty name.
    if (path.size() >= 2 && path[1] == ':')
        return std::string(path.substr(2));
    return std::string(path);
}

std::string ExpandPath(std::string_view text)
{
    const char* home = std::getenv("HOME");
    // The string from CurrentDirectory lives until this whole expression ends, long enough for the
    // view passed on.
    return ExpandPath(text, home ? std::optional<std::string_view>(home) : std::nullopt, CurrentDirectory());
}

std::string ExpandPath(std::string_view text, std::optional<std::string_view> home,
                       std::string_view currentDirectory)
{
    // Lets the next test handle both spellings. A "~name" is not expanded and counts as relative.
    if (text == "~")
        text = "~/";
    if (text.size() >= 2 && text[0] == '~' && IsSeparator(text[1]))
        return std::string(home.value_or("")) + "/" + std::string(text.substr(2));
    if (Path::IsRelative(text))
        return std::string(currentDirectory) + std::string(text);
    return std::string(text);
}

}  // namespace Util
