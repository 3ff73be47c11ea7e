#include "support/qvprime_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/child_process.h"
#include "support/module_primer.h"

namespace {

// A file the child writes to as one of its standard handles.
OwnedHandle InheritableFile(const std::wstring& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    return OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// The child writes in text mode; line ends come back as "\n" so tests can match whole lines.
std::string FileText(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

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
        OwnedHandle out = InheritableFile(outPath);
        OwnedHandle err = InheritableFile(errPath);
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
    run.out = FileText(outPath);
    run.err = FileText(errPath);
    DeleteFileW(outPath.c_str());
    DeleteFileW(errPath.c_str());
    return run;
}
