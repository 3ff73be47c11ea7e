/*
 * Gives the core-loading tests their helpers for finding, loading and copying built libraries and
 * for comparing captured error boxes with expected texts. Expected texts are turned into regular
 * expressions in which only the error code may vary.
 */
#include "core_loading_fixture.h"

#include <regex>

#include "support/module_primer.h"
#include "util/utf.h"

const char kNotFoundText[] =
    "One of the files this plug-in needs cannot be found, please reinstall or contact technical support for "
    "assistance [0x{code}]";
// Left open at the end: the test appends the path and the closing parenthesis.
const char kCorruptText[] =
    "One of the files this plug-in needs is corrupt or invalid, please reinstall or contact technical support for "
    "assistance [0x{code}] (attempting to load ";

std::string BinaryPath(const std::string& fileName)
{
    return Util::ToUtf8(TestProgramDirectory().c_str()) + fileName;
}

// GetModuleHandleW adds no reference, so asking does not keep the library loaded.
bool IsLoaded(const std::string& path) { return GetModuleHandleW(Util::ToUtf16(path).c_str()) != nullptr; }

LoadedLibrary LoadHookModule(const std::string& fileName)
{
    LoadedLibrary module(LoadLibraryW(Util::ToUtf16(BinaryPath(fileName)).c_str()));
    EXPECT_TRUE(module) << fileName << " error " << GetLastError();
    return module;
}

void CopyLibrary(const std::string& fileName, const std::string& destination)
{
    EXPECT_TRUE(CopyFileW(Util::ToUtf16(BinaryPath(fileName)).c_str(), Util::ToUtf16(destination).c_str(), FALSE))
        << destination;
}

namespace {

std::string EscapeForRegex(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

bool Matches(const std::string& text, const std::string& expected)
{
    // The text is escaped first, so the marker must be looked for in its escaped form. Its
    // replacement accepts "0" or "7F" but neither "07F" nor "7f".
    std::string pattern = EscapeForRegex(expected);
    const std::string marker = EscapeForRegex("{code}");
    for (size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker))
        pattern.replace(at, marker.size(), "(0|[1-9A-F][0-9A-F]*)");
    return std::regex_match(text, std::regex(pattern));
}

}  // namespace

void ExpectBoxes(const std::vector<CapturedBox>& boxes, const std::vector<ExpectedBox>& expected)
{
    // Stops before the loop could index past the shorter list; it leaves only this function, and
    // the calling test goes on.
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, "Fatal Error");
        EXPECT_TRUE(Matches(boxes[i].text, expected[i].text)) << boxes[i].text << "\nexpected " << expected[i].text;
    }
}
