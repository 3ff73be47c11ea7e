/*
 * Covers the text operations on paths, from folding separators to completing relative text, and
 * the lookup of a module's folder. Most tests are tables of input and expected text that need no
 * files. Those that depend on HOME, the working directory or short file names set that state up
 * with scoped helpers and a scratch folder. The functions differ in what they keep, so the same
 * input can have several correct results: "a/./b" is left alone by Simplified but becomes "a/b" in
 * Canonical.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "scoped_process_state.h"
#include "support/scratch_folder.h"
#include "support/module_primer.h"
#include "util/module_directory.h"
#include "util/path.h"
#include "util/utf.h"

using Util::Path;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

// Asks Windows directly, so the expected text does not come from the function under test. Outside
// a drive's root the result has no trailing separator.
std::string WorkingDirectoryNow()
{
    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);
    return Util::ToUtf8(directory);
}

}  // namespace

TEST(PathSimplified, FoldsSeparatorsAndParentReferences)
{
    const TextCase cases[] = {
        {"", ""},
        {"a/../../b", "../b"},
        // ".." after ".." climbs further; it does not cancel the first one.
        {"../../x", "../../x"},
        // Nothing is above a root: an absolute path stays absolute.
        {"/../x", "/x"},
        {"C:/../x", "C:/x"},
        {"//srv//share/x", "//srv/share/x"},
        {"a/./../b", "b"},
        {"a/./b", "a/./b"},
        {"a/b/..", "a"},
        {"C:\\a\\\\b\\\\", "C:/a/b"},
        {"\\\\?\\C:\\a", "C:/a"},
        {"//srv//share/x", "//srv/share/x"},
        {"///", "/"},
        {"/", "/"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::Simplified(c.input), c.expected) << c.input;
}

// Even empty text gets its slash, so the result for "" is "/", which names the root.
TEST(PathAsDirectory, EndsInExactlyOneSlash)
{
    const TextCase cases[] = {{"", "/"}, {"a", "a/"}, {"C:\\x\\\\", "C:/x/"}, {"/", "/"}, {"//srv/s//", "//srv/s/"}};
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::AsDirectory(c.input), c.expected) << c.input;
}

// Trailing separators are ignored before the last component is taken, and a drive's colon ends a
// component as a slash does: "C:name" gives "name" and "C:" gives nothing.
TEST(PathFileName, TakesTheLastComponent)
{
    const TextCase cases[] = {
        {"C:/dir/name.dll/", "name.dll"}, {"C:name", "name"}, {"C:", ""},        {"name", "name"},
        {"a\\b", "b"},                    {"a/b\\c", "c"},    {"a\\b/c", "c"},   {"dir//", "dir"},
        {"/", ""},                        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::FileName(c.input), c.expected) << c.input;
}

// Relative here means that the text still needs a directory put before it. A single leading slash
// therefore counts as relative, whereas empty text, a drive such as "C:x" and a double slash
// followed by a name do not.
TEST(PathIsRelative, KnowsDriveAndUncForms)
{
    const struct {
        const char* text;
        bool relative;
    } cases[] = {
        {"", false},     {"C:", false},     {"C:x", false}, {"//srv", false}, {"\\\\srv", false},
        {"\\/srv", false}, {"\\x", true},   {"/x", true},   {"x", true},      {"//", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Path::IsRelative(c.text), c.relative) << c.text;
}

// The tilde stands for home only when alone or followed by a separator; "~a" is an ordinary
// relative name. A home that is not set counts as empty, so "~/a" becomes "/a". Relative text is
// joined to the directory as written, backslashes included.
TEST(PathExpand, ReplacesTildeAndCompletesRelativePaths)
{
    const struct {
        const char* text;
        std::optional<std::string_view> home;
        const char* expected;
    } cases[] = {
        {"~", "C:/Users/x", "C:/Users/x/"},
        {"~/a", std::nullopt, "/a"},
        {"~\\a", "H:", "H:/a"},
        {"~a", "H:", "C:\\Work/~a"},
        {"core.dll", "H:", "C:\\Work/core.dll"},
        {"\\x", "H:", "C:\\Work/\\x"},
        {"//srv/s", "H:", "//srv/s"},
        {"D:/x", "H:", "D:/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::ExpandPath(c.text, c.home, "C:\\Work/"), c.expected) << c.text;
}

TEST(PathSet, BlankTextGivesTheEmptyPath)
{
    for (const char* blank : {"", "   ", "\t\r\n", "\xA0"})
        EXPECT_EQ(Path(blank).String(), "") << blank;
}

TEST(PathSet, ExpandsTildeWithHomeSetAndUnset)
{
    {
        // The inner scope puts HOME back before the second override starts, so the two do not
        // overlap.
        ScopedEnvironmentVariable home("HOME", "C:/Users/x");
        EXPECT_EQ(Path("~").String(), "C:/Users/x/");
        EXPECT_EQ(Path("~/a/b").String(), "C:/Users/x/a/b");
    }
    ScopedEnvironmentVariable home("HOME", std::nullopt);
    EXPECT_EQ(Path("~/a").String(), "/a");
}

TEST(PathSet, CompletesRelativeTextWithTheWorkingDirectory)
{
    ScratchFolder folder;
    ScopedWorkingDirectory inFolder(folder.path());
    // Read after the change of directory, so it holds the form Windows reports, which need not be
    // spelled like the folder's own path.
    const std::string directory = WorkingDirectoryNow();
    EXPECT_EQ(Util::CurrentDirectory(), directory + "/");
    EXPECT_EQ(Path("core.dll").String(), directory + "/core.dll");
    EXPECT_EQ(Path("\\x").String(), directory + "/\\x");
    // Text that is not blank is kept as written, leading space included.
    EXPECT_EQ(Path(" a").String(), directory + "/ a");
    EXPECT_EQ(Path("//srv/share").String(), "//srv/share");
    EXPECT_EQ(Path("D:\\x").String(), "D:\\x");
}

// Works on the text alone, so none of these paths has to exist. When everything cancels out, as in
// "a/..", the result is "." and not empty text.
TEST(PathCanonical, NormalisesLexically)
{
    const TextCase cases[] = {
        {"C:\\a\\..\\b", "C:/b"}, {"a/./b", "a/b"}, {"a/..", "."},     {"", ""},
        {"C:\\..\\x", "C:/x"},    {"C:/a//b", "C:/a/b"}, {"//srv//share/x", "//srv/share/x"},
        {"\\\\srv\\a\\..\\b", "//srv/b"}, {"//srv", "//srv"},
        // Not UTF-8: left as given.
        {"C:/a/\xFF/..", "C:/a/\xFF/.."},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::Canonical(c.input), c.expected) << c.input;
}

// A tilde may mark a short 8.3 name, so such text takes a different route. Without a long name to
// be found it comes back as given, with even its trailing backslashes kept; the UNC forms come
// back with backslashes and without the trailing separator.
TEST(PathCanonical, TextWithTildeGetsItsLongNameOrStaysAsGiven)
{
    const TextCase cases[] = {
        {"//srv/x~1/", "\\\\srv\\x~1"},
        {"\\\\?\\//srv/x~1", "\\\\srv\\x~1"},
        {"C:/no~such/dir", "C:/no~such/dir"},
        {"~", "~"},
        {"~\\\\", "~\\\\"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::Canonical(c.input), c.expected) << c.input;
}

TEST(PathCanonical, ShortNameBecomesLongName)
{
    ScratchFolder folder;
    folder.createFolder(L"A Long Folder Name");
    const std::wstring longName = folder.path() + L"A Long Folder Name";
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameW(longName.c_str(), shortName, MAX_PATH), 0u);
    const std::string shortUtf8 = Util::ToUtf8(shortName);
    // Without a tilde in the short name the conversion would not be exercised, so the test stops
    // here if Windows supplied none.
    ASSERT_NE(shortUtf8.find('~'), std::string::npos) << shortUtf8;
    EXPECT_EQ(Path::Canonical(shortUtf8 + "\\"), Util::ToUtf8(longName.c_str()));
}

// The trailing separator goes even after a drive, so "C:/" becomes "C:".
TEST(PathNativeString, BackslashesWithoutTrailingSeparator)
{
    const TextCase cases[] = {
        {"C:/a/b/../c/", "C:\\a\\c"},
        {"C:/", "C:"},
        {"//srv//share/x", "\\\\srv\\share\\x"},
        {"", ""},
        {"C:\\a\\.\\b", "C:\\a\\b"},
        {"C:/a//b\\\\", "C:\\a\\b"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Path::NativeString(c.input), c.expected) << c.input;
}

TEST(ModuleDirectory, IsTheFolderOfTheModulesFile)
{
    // A null handle means the running program itself.
    EXPECT_EQ(Util::ModuleDirectory(nullptr), Util::ToUtf8(TestProgramDirectory().c_str()));

    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::string expected = Util::ToUtf8(system) + "\\";
    // Compared without regard to case, since Windows may spell the same system folder differently
    // in the two calls.
    EXPECT_EQ(_stricmp(Util::ModuleDirectory(GetModuleHandleW(L"kernel32.dll")).c_str(), expected.c_str()), 0);
}

TEST(ModuleDirectory, UnknownModuleGivesDotBackslash)
{
    // No module is loaded at this address, so the file name lookup fails and the current directory
    // is given as the fallback.
    EXPECT_EQ(Util::ModuleDirectory(reinterpret_cast<HMODULE>(0x10)), ".\\");
}
