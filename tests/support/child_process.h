#pragma once
// Starting a program a test needs: a start that fails with the transient error Wine gives while
// another program is crashing is tried again, and a program that does not return in time is ended,
// so that the test fails within a minute saying what it waited for.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "util/owned_handle.h"

using Util::OwnedHandle;

inline constexpr std::chrono::milliseconds kChildTimeLimit = std::chrono::seconds(45);

struct ChildRun {
    bool finished = false;       // started and returned within the time limit
    unsigned long processId = 0; // when started
    unsigned long exitCode = 0;  // when finished
    std::string failure;         // otherwise: the start's error, or what was waited for
};

// Runs commandLine (program first, quoted as the child expects) with the standard handles of
// startup, inherited, in workingFolder (empty: the test's own), and waits at most limit.
ChildRun RunChild(std::wstring commandLine, const STARTUPINFOW& startup, const std::wstring& workingFolder,
                  std::chrono::milliseconds limit = kChildTimeLimit);

// A file the child writes to as one of its standard handles (null when it cannot be made, a test
// failure then).
OwnedHandle InheritableOutputFile(const std::wstring& path);

// What a child wrote to such a file; the child writes in text mode, and its line ends come back as
// "\n" so that tests can match whole lines.
std::string CapturedText(const std::wstring& path);

// Calls start, which returns 0 or a Win32 error, again while it fails with the transient error,
// a few times; the last answer.
DWORD StartWithRetries(const std::function<DWORD()>& start);
