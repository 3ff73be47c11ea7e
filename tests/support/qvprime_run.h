#pragma once
// Runs the real qvprime.exe as a child process and collects what it printed.
#include <string>
#include <vector>

struct QvprimeRun {
    static constexpr unsigned long kNotFinished = 0xFFFFFFFF;  // not started, or ended for taking too long
    unsigned long exitCode = 0;
    std::string out;  // standard output
    std::string err;  // standard error
};

// arguments are UTF-16 and are quoted for the child's command line. The child works in
// workingFolder when one is given, else in the test's own.
QvprimeRun RunQvprime(const std::vector<std::wstring>& arguments, const std::wstring& captureFolder,
                      const std::wstring& workingFolder = {});
