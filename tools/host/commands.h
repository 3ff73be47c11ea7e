#pragma once
// The tool's subcommands. Each writes its report to out and its warnings and errors to err, and
// returns the process exit code (0 on success).
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"

namespace HostTool {

struct Console {
    std::ostream& out;
    std::ostream& err;
};

// Parses the arguments (after the program name) and runs the command.
int RunHost(const std::vector<std::string>& args, Console console);

int RunScan(const CommandLine& command, Console console);
int RunRender(const CommandLine& command, Console console);
int RunStateSave(const CommandLine& command, Console console);
int RunStateLoad(const CommandLine& command, Console console);
int RunStateDump(const CommandLine& command, Console console);
int RunStateRoundtrip(const CommandLine& command, Console console);
int RunEditor(const CommandLine& command, Console console);

class PluginInstance;
// Renders through an instance that is already set up (render, state load).
int RenderThrough(const PluginInstance& plugin, const RenderOptions& options, Console console);
// Sends the settings to an instance that is already set up (state save --set).
int ApplySettings(const PluginInstance& plugin, const std::vector<ParameterSetting>& settings, Console console);

}  // namespace HostTool
