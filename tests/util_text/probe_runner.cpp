/*
 * Starts a probe with its output and error streams joined to one pipe, gathers what it writes and
 * turns the lines into a map. The order matters: the parent gives up its write end after the
 * start, reads to the end of the pipe and only then waits for the process.
 */
#include "probe_runner.h"

#include "support/module_primer.h"
#include "util/text.h"

#include <windows.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace

std::map<std::string, std::string> RunProbe(const std::wstring& programName)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return {};
    OwnedHandle reader(readEnd);
    OwnedHandle writer(writeEnd);
    // The child needs only the write end, so the read end is taken out of inheritance.
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writer.get();
    startup.hStdError = writer.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The quotes hold a path with spaces together. CreateProcessW may write to this buffer, so it
    // must not be constant.
    std::wstring commandLine = L"\"" + TestProgramDirectory() + programName + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return {};
    OwnedHandle processHandle(process.hProcess);
    OwnedHandle threadHandle(process.hThread);
    // While this process holds a write handle, ReadFile would not see the end of the pipe and the
    // loop below would hang.
    writer.reset();

    std::string output;
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(reader.get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    // Waiting before the pipe is drained could deadlock with a child blocked on a full pipe.
    WaitForSingleObject(processHandle.get(), INFINITE);

    std::map<std::string, std::string> answers;
    for (const std::string& line : Util::Split(Util::ReplaceAll(output, "\r\n", "\n"), '\n')) {
        // Cuts at the first '=', so a value may contain more of them; lines without one are
        // dropped.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            answers[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return answers;
}

