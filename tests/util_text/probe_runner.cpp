#include "probe_runner.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/text.h"

std::map<std::string, std::string> RunProbe(const std::wstring& programName)
{
    ScratchFolder folder;
    const std::wstring outputPath = folder.path() + L"probe.out";
    {
        const OwnedHandle output = InheritableOutputFile(outputPath);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        const ChildRun run = RunChild(L"\"" + TestProgramDirectory() + programName + L"\"", startup, {});
        if (!run.finished) {
            ADD_FAILURE() << run.failure;
            return {};
        }
    }
    std::map<std::string, std::string> answers;
    for (const std::string& line : Util::Split(CapturedText(outputPath), '\n')) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            answers[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return answers;
}
