#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "util/utf.h"

namespace {

// Wine answers ERROR_INTERNAL_ERROR (1359) to a process start now and then while another program
// is crashing; the next start works.
constexpr DWORD kTransientStartError = ERROR_INTERNAL_ERROR;
constexpr int kStartTries = 5;
constexpr std::chrono::milliseconds kFirstRetryPause{100};
// The exit code of a child ended for taking too long.
constexpr UINT kEndedExitCode = 0xDEAD;
constexpr DWORD kEndWaitMs = 10000;

std::string ProgramOf(const std::wstring& commandLine)
{
    const bool quoted = !commandLine.empty() && commandLine[0] == L'"';
    const size_t end = quoted ? commandLine.find(L'"', 1) : commandLine.find(L' ');
    const std::wstring program = commandLine.substr(quoted ? 1 : 0, end == std::wstring::npos ? end : end - (quoted ? 1 : 0));
    const size_t slash = program.find_last_of(L"\\/");
    return Util::ToUtf8(program.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str());
}

}  // namespace

OwnedHandle InheritableOutputFile(const std::wstring& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    return OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

std::string CapturedText(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

DWORD StartWithRetries(const std::function<DWORD()>& start)
{
    DWORD error = start();
    std::chrono::milliseconds pause = kFirstRetryPause;
    for (int tried = 1; error == kTransientStartError && tried < kStartTries; ++tried) {
        std::this_thread::sleep_for(pause);
        pause *= 2;
        error = start();
    }
    return error;
}

ChildRun RunChild(std::wstring commandLine, const STARTUPINFOW& startup, const std::wstring& workingFolder,
                  std::chrono::milliseconds limit)
{
    ChildRun run;
    const std::string program = ProgramOf(commandLine);
    PROCESS_INFORMATION process{};
    const DWORD error = StartWithRetries([&]() -> DWORD {
        STARTUPINFOW info = startup;
        return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              workingFolder.empty() ? nullptr : workingFolder.c_str(), &info, &process)
                   ? 0
                   : GetLastError();
    });
    if (error != 0) {
        run.failure = "CreateProcessW failed for " + program + ", error " + std::to_string(error);
        if (error == kTransientStartError)
            run.failure += " on each of " + std::to_string(kStartTries) + " tries";
        return run;
    }
    OwnedHandle processHandle(process.hProcess);
    OwnedHandle threadHandle(process.hThread);
    run.processId = process.dwProcessId;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, kEndedExitCode);
        WaitForSingleObject(process.hProcess, kEndWaitMs);
        run.failure = program + " did not return within " + std::to_string(seconds) + " s: ended it (" +
                      Util::ToUtf8(commandLine.c_str()) + ")";
        return run;
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    run.finished = true;
    return run;
}
