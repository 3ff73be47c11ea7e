// check-core itself: the checks run in a worker process (check_worker.h), each group of them with
// a time limit; this side passes the worker's lines on as they come, names the check, the call
// and the crash when the worker dies or stops answering, starts a worker again after that group,
// and ends with the count of failures.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "check_progress.h"
#include "check_worker.h"
#include "core_check.h"
#include "crash_description.h"
#include "util/module_directory.h"
#include "util/owned_handle.h"
#include "util/utf.h"

namespace HostTool {
namespace {

using Util::OwnedHandle;

// Longer than any group of a sound core needs under Wine on a loaded machine, short enough that a
// call that never returns is named well within half a minute.
constexpr auto kGroupLimit = std::chrono::seconds(15);
// Before its first group the worker has not touched the core: only Wine's start of a program,
// slow on a busy machine, is waited for.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr DWORD kPollMilliseconds = 20;
constexpr char kWorkerProgram[] = "qvhost.exe";
constexpr int kStartAttempts = 5;
constexpr DWORD kStartRetryMilliseconds = 200;

struct ViewRelease {
    void operator()(void* view) const { UnmapViewOfFile(view); }
};

// The lines of one run: passed on whole and flushed, FAIL and WARN lines counted.
class LineRelay {
public:
    explicit LineRelay(std::ostream& out) : out_(out) {}

    void take(const char* bytes, size_t size)
    {
        partial_.append(bytes, size);
        for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            line(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
    }
    void line(const std::string& text)
    {
        if (text.rfind("FAIL ", 0) == 0)
            ++failures_;
        else if (text.rfind("WARN ", 0) == 0)
            ++warnings_;
        out_ << text << "\n";
        out_.flush();
    }
    // A worker that ended within a line still gives what it wrote of it.
    void endOfWorker()
    {
        if (!partial_.empty())
            line(partial_);
        partial_.clear();
    }
    int failures() const { return failures_; }
    int warnings() const { return warnings_; }

private:
    std::ostream& out_;
    std::string partial_;
    int failures_ = 0;
    int warnings_ = 0;
};

void Drain(HANDLE pipe, LineRelay& relay)
{
    char buffer[4096];
    for (DWORD available = 0; PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0;) {
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) || read == 0)
            return;
        relay.take(buffer, read);
    }
}

enum class WorkerEnd { Finished, Crashed, Hung, Exited, NotStarted };

struct WorkerOutcome {
    WorkerEnd end;
    DWORD exitCode = 0;
};

std::wstring WorkerCommandLine(const std::string& program, HANDLE mapping, HANDLE pipe)
{
    return L"\"" + Util::ToUtf16(program) + L"\" " + Util::ToUtf16(kCheckWorkerArgument) + L" " +
           std::to_wstring(reinterpret_cast<uintptr_t>(mapping)) + L" " + std::to_wstring(reinterpret_cast<uintptr_t>(pipe));
}

// One worker from start to end: its lines relayed, ended when a group outlasts the limit.
WorkerOutcome RunWorker(const std::string& program, HANDLE mapping, CheckProgress& progress, LineRelay& relay)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 16))
        return {WorkerEnd::NotStarted, GetLastError()};
    OwnedHandle reading(readEnd);
    OwnedHandle writing(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The core's own prints go nowhere: they would split the lines.
    OwnedHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
    std::wstring commandLine = WorkerCommandLine(program, mapping, writeEnd);
    PROCESS_INFORMATION started{};
    // Wine now and then refuses a start with an internal error while other programs start or end.
    DWORD startError = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < kStartAttempts && startError == ERROR_INTERNAL_ERROR; ++attempt) {
        if (attempt > 0)
            Sleep(kStartRetryMilliseconds);
        startError = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                    nullptr, &startup, &started)
                         ? ERROR_SUCCESS
                         : GetLastError();
    }
    if (startError != ERROR_SUCCESS)
        return {WorkerEnd::NotStarted, startError};
    OwnedHandle process(started.hProcess);
    CloseHandle(started.hThread);
    writing.reset();  // the worker holds the only write end: its end ends the pipe

    int32_t group = progress.group;
    auto groupStart = std::chrono::steady_clock::now();
    bool hung = false;
    while (WaitForSingleObject(process.get(), kPollMilliseconds) == WAIT_TIMEOUT) {
        Drain(readEnd, relay);
        if (progress.group != group) {
            group = progress.group;
            groupStart = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - groupStart > (group < 0 ? kStartLimit : kGroupLimit)) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), INFINITE);
            hung = true;
            break;
        }
    }
    Drain(readEnd, relay);
    relay.endOfWorker();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    if (hung)
        return {WorkerEnd::Hung, exitCode};
    if (progress.finished)
        return {WorkerEnd::Finished, exitCode};
    return {progress.crashed ? WorkerEnd::Crashed : WorkerEnd::Exited, exitCode};
}

std::string CheckInProgress(const CheckProgress& progress)
{
    const std::string check = FieldText(progress.check);
    if (!check.empty())
        return check;
    const std::string group = FieldText(progress.groupName);
    return group.empty() ? "load" : group;
}

std::string LastCall(const CheckProgress& progress)
{
    const std::string call = FieldText(progress.lastCall);
    return call.empty() ? "loading the core (its DllMain)" : call;
}

std::string WithAdvice(std::string text, const CheckProgress& progress)
{
    const std::string advice = FieldText(progress.crashAdvice);
    if (!advice.empty())
        text += ": " + advice;
    return text;
}

// A check's advice is for memory the core was handed; other crashes have their own.
std::string CrashText(const CheckProgress& progress)
{
    const std::string crash = "the core crashed in " + LastCall(progress) + ": " +
                              ExceptionName(progress.exceptionCode) + " at " + FieldText(progress.crashAddress);
    switch (progress.exceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
        return WithAdvice(crash, progress);
    case EXCEPTION_STACK_OVERFLOW:
        return crash + ": keep large buffers off the stack (a host's thread may have less than 1 MB of it) and end "
                       "every recursion";
    default:
        return crash;
    }
}

// The line for a worker that did not finish.
std::string FailureLine(const WorkerOutcome& outcome, const CheckProgress& progress, const std::string& program)
{
    const std::string check = "FAIL " + CheckInProgress(progress) + ": ";
    const std::string call = LastCall(progress);
    switch (outcome.end) {
    case WorkerEnd::Crashed:
        return check + CrashText(progress);
    case WorkerEnd::Hung:
        if (progress.group < 0)
            return check + "check-core's worker " + program + " did not start within " +
                   std::to_string(kStartLimit.count()) + " s";
        return check + call + " did not return within " + std::to_string(kGroupLimit.count()) +
               " s: every call must return promptly, a host waits for it (on its audio thread for Process and "
               "HostMidiEvents) and stops with it; look for a loop or a wait that never ends in the core's " +
               call;
    case WorkerEnd::Exited:
        return check + WithAdvice("the process ended in " + call + " with exit code " + std::to_string(outcome.exitCode) +
                                      " (" + ExceptionName(outcome.exitCode) + "): a core never ends its host's process",
                                  progress);
    default:
        return check + "check-core's worker " + program + " could not start (system error " +
               std::to_string(outcome.exitCode) + "): " + kWorkerProgram +
               " must lie beside the program that runs check-core, as the package installs it";
    }
}

}  // namespace

int CheckCore(const std::string& corePath, const std::string& coreConfig, const std::string& shortName,
              std::ostream& out, const StateFolders& states)
{
    LineRelay relay(out);
    const std::string program = Util::ModuleDirectory(nullptr) + kWorkerProgram;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    OwnedHandle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0, sizeof(CheckProgress),
                                           nullptr));
    std::unique_ptr<void, ViewRelease> view(
        mapping ? MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CheckProgress)) : nullptr);
    if (!view) {
        relay.line("FAIL load: check-core cannot share memory with its worker (system error " +
                   std::to_string(GetLastError()) + ")");
    } else {
        auto& progress = *static_cast<CheckProgress*>(view.get());
        // Kept on this side and written again for each worker: the record lies in a worker's
        // memory too, where a faulty core may have written over it.
        int32_t resumeAfter = -1;
        std::vector<int32_t> unfinished;
        for (;;) {
            std::memset(&progress, 0, sizeof progress);
            PutText(progress.corePath, corePath);
            PutText(progress.coreConfig, coreConfig);
            PutText(progress.shortName, shortName);
            PutText(progress.saveStates, states.saveTo);
            PutText(progress.compareStates, states.compareWith);
            progress.resumeAfter = resumeAfter;
            progress.unfinishedCount = static_cast<int32_t>(unfinished.size());
            std::copy(unfinished.begin(), unfinished.end(), progress.unfinished);
            progress.group = -1;
            progress.earlierFailures = relay.failures();
            const WorkerOutcome outcome = RunWorker(program, mapping.get(), progress, relay);
            if (outcome.end == WorkerEnd::Finished)
                break;
            relay.line(FailureLine(outcome, progress, program));
            // Without the first group (the core loaded and described) no other group can run;
            // after the last one only the unloading was left; and no group is run twice.
            const int32_t group = progress.group;
            if (group <= 0 || progress.unloading || group <= resumeAfter ||
                unfinished.size() == static_cast<size_t>(CheckProgress::kMostSkippedGroups))
                break;
            unfinished.push_back(group);
            resumeAfter = group;
        }
    }
    if (relay.failures() == 0)
        out << "all checks passed";
    else
        out << relay.failures() << (relay.failures() == 1 ? " check failed" : " checks failed");
    if (relay.warnings() > 0)
        out << ", " << relay.warnings() << (relay.warnings() == 1 ? " warning" : " warnings");
    out << "\n";
    out.flush();
    return relay.failures() == 0 ? 0 : 1;
}

}  // namespace HostTool
