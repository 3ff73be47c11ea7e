// How the tests start the programs they need: a transient start failure is tried again, a program
// that never returns is ended and named.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

const std::wstring kCmd = L"\"C:\\windows\\system32\\cmd.exe\"";

struct Pipe {
    OwnedHandle read;
    OwnedHandle write;
};

// Both ends of a pipe; the end the child gets is inheritable.
Pipe MakePipe(bool childReads)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
    return {OwnedHandle(read), OwnedHandle(write)};
}

STARTUPINFOW Startup(HANDLE input, HANDLE output)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    return startup;
}

TEST(ChildProcess, AProgramThatNeverReturnsIsEndedAndNamed)
{
    // cmd.exe waits for commands on an input nobody writes to.
    Pipe input = MakePipe(true);
    Pipe output = MakePipe(false);
    const ChildRun run = RunChild(kCmd + L" /k", Startup(input.read.get(), output.write.get()), {},
                                  std::chrono::seconds(2));
    EXPECT_FALSE(run.finished);
    EXPECT_NE(run.failure.find("cmd.exe did not return within 2 s: ended it"), std::string::npos) << run.failure;
    const OwnedHandle child(OpenProcess(SYNCHRONIZE, FALSE, run.processId));
    if (child)
        EXPECT_EQ(WaitForSingleObject(child.get(), 0), WAIT_OBJECT_0) << "the child still runs";
}

TEST(ChildProcess, AProgramThatReturnsGivesItsExitCode)
{
    Pipe output = MakePipe(false);
    const ChildRun run = RunChild(kCmd + L" /c exit 3", Startup(nullptr, output.write.get()), {});
    EXPECT_TRUE(run.finished) << run.failure;
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_EQ(run.failure, "");
}

TEST(ChildProcess, AProgramThatCannotStartIsNamedWithTheError)
{
    const ChildRun run = RunChild(L"\"C:\\windows\\no such program.exe\" --x", Startup(nullptr, nullptr), {});
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.failure, "CreateProcessW failed for no such program.exe, error " + std::to_string(ERROR_FILE_NOT_FOUND));
}

struct RetryCase {
    const char* what;
    std::vector<DWORD> answers;  // the start's answers in turn; the last one repeats
    DWORD result;
    bool retried;  // more than one start
    bool bounded;  // stopped while the answers still failed
};

std::ostream& operator<<(std::ostream& out, const RetryCase& c) { return out << c.what; }

class StartRetryTest : public testing::TestWithParam<RetryCase> {};

TEST_P(StartRetryTest, TriesAgainOnlyAfterTheTransientError)
{
    const RetryCase& c = GetParam();
    size_t calls = 0;
    const DWORD result = StartWithRetries([&] { return c.answers[std::min(calls++, c.answers.size() - 1)]; });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(calls > 1, c.retried) << calls;
    if (c.bounded)
        EXPECT_LT(calls, 20u);
    else
        EXPECT_EQ(calls, c.answers.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRetryTest,
    testing::Values(RetryCase{"started at once", {0}, 0, false, false},
                    RetryCase{"transient error twice, then started", {1359, 1359, 0}, 0, true, false},
                    RetryCase{"another error is not tried again", {ERROR_FILE_NOT_FOUND}, ERROR_FILE_NOT_FOUND, false, false},
                    RetryCase{"transient error every time: reported", {1359}, 1359, true, true}));

}  // namespace
