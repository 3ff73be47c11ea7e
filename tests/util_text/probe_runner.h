#pragma once
#include <map>
#include <string>

// Runs a probe program from the test program's folder and returns its "key=value" lines; empty,
// and a test failure naming the reason, when it cannot be started or does not return in time.
std::map<std::string, std::string> RunProbe(const std::wstring& programName);
