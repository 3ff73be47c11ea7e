#include "support/qvprime_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/module_primer.h"

namespace {

std::wstring CommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments)
{
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\"";
    return line;
}

}  // namespace

QvprimeRun RunQvprime(const std::vector<std::wstring>& arguments, const std::wstring& captureFolder,
                      const std::wstring& workingFolder)
{
    const std::wstring outPath = captureFolder + L"qvprime.stdout";
    const std::wstring errPath = captureFolder + L"qvprime.stderr";
    QvprimeRun run;
    {
        OwnedHandle out = InheritableOutputFile(outPath);
        OwnedHandle err = InheritableOutputFile(errPath);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        const ChildRun child = RunChild(CommandLine(TestProgramDirectory() + L"qvprime.exe", arguments), startup, workingFolder);
        if (!child.finished)
            ADD_FAILURE() << child.failure;
        run.exitCode = child.finished ? child.exitCode : QvprimeRun::kNotFinished;
    }
    run.out = CapturedText(outPath);
    run.err = CapturedText(errPath);
    DeleteFileW(outPath.c_str());
    DeleteFileW(errPath.c_str());
    return run;
}
