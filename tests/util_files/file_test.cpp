/*
 * Tests file existence checks and closing against real files in a scratch folder. Existence is
 * asked of the normalised native path, so several spellings of one path must agree. For closing, a
 * stream with a dead descriptor provokes a real failure from the C runtime, which has to come back
 * as a file error from Close and be swallowed by the destructor.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <io.h>

#include "scoped_process_state.h"
#include "support/scratch_folder.h"
#include "util/file.h"
#include "util/utf.h"

namespace {

// A stream whose descriptor has been closed behind its back: closing the stream then fails.
std::FILE* StreamThatFailsToClose(const std::wstring& fileName)
{
    std::FILE* stream = _wfopen(fileName.c_str(), L"w");
    EXPECT_NE(stream, nullptr);
    if (stream) {
        // Leaves unwritten text in the buffer, so closing the stream has to flush to a descriptor
        // that is already gone.
        std::fputs("buffered", stream);
        _close(_fileno(stream));
    }
    return stream;
}

}  // namespace

TEST(FileExists, TestsTheNormalisedNativeForm)
{
    ScratchFolder folder;
    folder.createFile(L"present.txt");
    folder.createFolder(L"folder");
    // Ends in a separator, as the cases append names directly to it.
    const std::string base = folder.utf8();
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"", false},
        {base + "present.txt", true},
        {base + "folder", true},
        {base + "folder\\", true},
        {base + "missing.txt", false},
        {base + "folder\\missing.txt", false},
        // Forward slashes, ".." over a folder that does not exist, a trailing separator on a
        // file: only the normalised form names the file.
        {base + "folder/../present.txt", true},
        {base + "nowhere/../present.txt", true},
        {base + "present.txt/", true},
        {base + "present.txt\\\\", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::File(Util::Path(c.path)).Exists(), c.exists) << c.path;
}

// The scoped directory is declared after the folder and so destroyed first: the process has left
// the scratch folder by the time the folder's own destructor runs.
TEST(FileExists, RelativePathIsTakenFromTheWorkingDirectory)
{
    ScratchFolder folder;
    folder.createFile(L"present.txt");
    ScopedWorkingDirectory inFolder(folder.path());
    EXPECT_TRUE(Util::File(Util::Path("present.txt")).Exists());
    EXPECT_TRUE(Util::File(Util::Path("./sub/../present.txt")).Exists());
    EXPECT_FALSE(Util::File(Util::Path("absent.txt")).Exists());
}

TEST(FileClose, WithoutStreamSucceedsEveryTime)
{
    Util::File file(Util::Path("C:/nothing/open"));
    EXPECT_TRUE(file.Close().has_value());
    EXPECT_TRUE(file.Close().has_value());
    EXPECT_EQ(file.GetPath().String(), "C:/nothing/open");
}

// The File takes over the stream. Code 5 and "Close failed" identify the operation, while the
// system error holds the runtime's reason.
TEST(FileClose, FailureReportsFileErrorAndReleasesTheStream)
{
    ScratchFolder folder;
    const std::wstring fileName = folder.path() + L"broken.txt";
    Util::File file(Util::Path(Util::ToUtf8(fileName.c_str())), StreamThatFailsToClose(fileName));

    const Util::File::Result closed = file.Close();
    ASSERT_TRUE(closed.has_failure());
    EXPECT_EQ(closed.error().Category(), "File");
    EXPECT_EQ(closed.error().Code(), 5);
    EXPECT_EQ(closed.error().Message(), "Close failed");
    EXPECT_EQ(closed.error().NativePath(), Util::ToUtf8(fileName.c_str()));
    EXPECT_TRUE(closed.error().HasSystemError());
    // EBADF is the runtime's answer to using the closed descriptor.
    EXPECT_EQ(closed.error().SystemError(), EBADF);
    // Keeping the stream after a failure would make this second call, or the destructor, close it
    // again.
    EXPECT_TRUE(file.Close().has_value()) << "the stream was released by the failed close";
}

// The inner braces end the file's life within the checked statement, so the destructor runs where
// an escaping exception would be noticed.
TEST(FileDestructor, SwallowsAFailedClose)
{
    ScratchFolder folder;
    const std::wstring fileName = folder.path() + L"broken.txt";
    EXPECT_NO_THROW({ Util::File file(Util::Path(Util::ToUtf8(fileName.c_str())), StreamThatFailsToClose(fileName)); });
}
