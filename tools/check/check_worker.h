#pragma once
// check-core's worker: the process that loads the core and runs the checks, started by check-core
// (core_check.h) as qvhost with a hidden first argument, so that a core that crashes or never
// returns takes only the worker with it.
#include <string>
#include <vector>

namespace HostTool {

inline constexpr char kCheckWorkerArgument[] = "--check-core-worker";

// Runs the worker when args (the program's arguments, without its name) start with the hidden
// argument; its exit code, or -1 when they do not.
int RunCheckWorkerIfAsked(const std::vector<std::string>& args);

}  // namespace HostTool
