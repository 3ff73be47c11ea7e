#pragma once
// qvhost check-core run as the tool runs it (its checks in a worker process), with what it
// printed; and its groups of checks run in this process, for a test that watches the core's side
// through a core loaded here.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check_progress.h"
#include "check_report.h"
#include "commands.h"
#include "core_check_groups.h"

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

inline std::string RunCheckGroupsHere(const std::string& corePath)
{
    auto request = std::make_unique<HostTool::CheckProgress>();
    std::memset(request.get(), 0, sizeof *request);
    HostTool::PutText(request->corePath, corePath);
    request->resumeAfter = -1;
    std::ostringstream out;
    HostTool::Report report(out);
    HostTool::RunCheckGroups(*request, report, out);
    return out.str();
}
