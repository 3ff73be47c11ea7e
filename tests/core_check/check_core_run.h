#pragma once
// qvhost check-core run in-process, as the tool runs it, with what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

struct ToolRun {
    int exitCode;
    std::string out;  // standard output and error, in that order
};

inline ToolRun RunCheckCore(const std::vector<std::string>& extra)
{
    std::vector<std::string> args{"check-core"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = HostTool::RunHost(args, {out, err});
    return {exitCode, out.str() + err.str()};
}
