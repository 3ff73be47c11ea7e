/*
 * Turns an argument list into one command and runs it. The value returned is the chosen command's
 * own result, or 2 when the arguments do not parse. Parsing comes first because the path rewrite
 * and the switch both read the parsed command.
 */
#include "commands.h"

#include "core_check.h"
#include "plugin_module.h"

namespace HostTool {

int RunHost(const std::vector<std::string>& args, Console console)
{
    Parsed<CommandLine> command = ParseCommandLine(args);
    if (!command.ok()) {
        console.err << "error: " << command.error << "\n" << kUsage;
        return 2;
    }
    // The rewrite happens once here, so the cases below can all use modulePath as it stands.
    // CheckCore is left out and receives the path exactly as it was parsed.
    if (command.value->kind != CommandKind::CheckCore)
        command.value->modulePath = PluginModule::FileOf(command.value->modulePath);
    switch (command.value->kind) {
    case CommandKind::Help:
        console.out << kUsage;
        return 0;
    case CommandKind::Scan:
        return RunScan(*command.value, console);
    case CommandKind::Render:
        return RunRender(*command.value, console);
    case CommandKind::StateSave:
        return RunStateSave(*command.value, console);
    case CommandKind::StateLoad:
        return RunStateLoad(*command.value, console);
    case CommandKind::StateDump:
        return RunStateDump(*command.value, console);
    case CommandKind::StateRoundtrip:
        return RunStateRoundtrip(*command.value, console);
    case CommandKind::Editor:
        return RunEditor(*command.value, console);
    case CommandKind::CheckCore:
        return CheckCore(command.value->modulePath, command.value->coreConfig, command.value->shortName, console.out,
                         {command.value->saveStates, command.value->compareStates});
    }
    // Reached only by a kind without a case above, and gives the same code as a parse error.
    return 2;
}

}  // namespace HostTool
