#pragma once
#include <map>
#include <string>

// Runs a probe program from the test program's folder and returns its "key=value" lines; empty
// when it cannot be started.
std::map<std::string, std::string> RunProbe(const std::wstring& programName);
