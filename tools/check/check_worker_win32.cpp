/*
 * Runs the checks in a process of its own and passes their results back through two inherited
 * channels, a shared progress record and a pipe for the report lines. The entry point maps the
 * record, installs the crash handler and only then runs the groups, so a crash while the core
 * loads is recorded too. After a crash the process ends at once, leaving the finished flag unset.
 */
#include "check_worker.h"

#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include "check_progress.h"
#include "check_report.h"
#include "core_check_groups.h"
#include "crash_description.h"

namespace HostTool {
namespace {

// Each line reaches check-core whole, the moment it ends: nothing waits in a buffer for a crash
// to lose it.
class PipeLines final : public std::streambuf {
public:
    explicit PipeLines(HANDLE pipe) : pipe_(pipe) {}

protected:
    // The stream has no put area, so characters arrive here one at a time and collect in line_
    // until a newline sends them.
    int_type overflow(int_type c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        line_ += static_cast<char>(c);
        if (c == '\n')
            send();
        return c;
    }
    // A flush sends even an unfinished line; with nothing collected it writes nothing.
    int sync() override
    {
        send();
        return 0;
    }

private:
    void send()
    {
        DWORD written = 0;
        if (!line_.empty())
            WriteFile(pipe_, line_.data(), static_cast<DWORD>(line_.size()), &written, nullptr);
        line_.clear();
    }
    HANDLE pipe_;
    std::string line_;
};

// The crash in the record check-core reads, then the end of the worker with the exception's code.
LONG WINAPI RecordCrash(EXCEPTION_POINTERS* info)
{
    CheckProgress* progress = KeptProgress();
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    // Only the first crash is kept: a second one, from another thread for instance, must not
    // overwrite it. The flag is set after the code and address are in place.
    if (progress && !progress->crashed) {
        progress->exceptionCode = code;
        DescribeAddress(info->ExceptionRecord->ExceptionAddress, progress->crashAddress, sizeof progress->crashAddress);
        progress->crashed = 1;
    }
    // Ends the process without running destructors or DllMain, which could hang or crash again in
    // a damaged process.
    TerminateProcess(GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Handles travel as decimal text. The number means something only if this process holds that
// handle, so the starter must have let it be inherited.
HANDLE HandleArgument(const std::string& text)
{
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

}  // namespace

// Returns -1 when the worker was not asked for, 2 for a wrong number of arguments, 3 when the
// record cannot be mapped and 0 once the groups have run. Failed checks do not change the 0: they
// show in the report.
int RunCheckWorkerIfAsked(const std::vector<std::string>& args)
{
    if (args.empty() || args[0] != kCheckWorkerArgument)
        return -1;
    if (args.size() != 3)
        return 2;
    auto* progress = static_cast<CheckProgress*>(
        MapViewOfFile(HandleArgument(args[1]), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CheckProgress)));
    if (!progress)
        return 3;
    // Keeps Windows from opening error dialogs, which would leave the worker waiting for someone
    // to close them.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(RecordCrash);
    KeepProgressIn(progress);
    PipeLines lines(HandleArgument(args[2]));
    std::ostream out(&lines);
    Report report(out, progress->earlierFailures);
    RunCheckGroups(*progress, report, out);
    out.flush();
    progress->finished = 1;
    return 0;
}

}  // namespace HostTool
