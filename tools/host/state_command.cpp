#include "commands.h"
#include "file_bytes.h"
#include "loaded_plugin.h"
#include "state_description.h"

namespace HostTool {

namespace {

int Fail(Console console, const std::string& error)
{
    console.err << "error: " << error << "\n";
    return 1;
}

}  // namespace

int RunStateSave(const CommandLine& command, Console console)
{
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    if (const int failed = ApplySettings(*plugin.value->instance, command.stateSettings, console); failed != 0)
        return failed;
    const Parsed<std::vector<uint8_t>> state = plugin.value->instance->saveState();
    if (!state.ok())
        return Fail(console, state.error);
    if (const std::string error = WriteFileBytes(command.stateFile, *state.value); !error.empty())
        return Fail(console, error);
    console.out << "saved " << state.value->size() << " bytes of state: " << command.stateFile << "\n";
    return 0;
}

int RunStateLoad(const CommandLine& command, Console console)
{
    // A VST 2 bank or program file (.fxb/.fxp) is handed over as it is: the component reads it.
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(command.stateFile);
    if (!bytes.ok())
        return Fail(console, bytes.error);
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    if (const std::string error = plugin.value->instance->loadState(*bytes.value); !error.empty())
        return Fail(console, command.stateFile + ": " + error);
    console.out << "loaded " << bytes.value->size() << " bytes of state: " << command.stateFile << "\n";
    PrintParameterValues(*plugin.value->instance, console.out);
    return command.render ? RenderThrough(*plugin.value->instance, *command.render, console) : 0;
}

int RunStateDump(const CommandLine& command, Console console)
{
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(command.stateFile);
    if (!bytes.ok())
        return Fail(console, bytes.error);
    console.out << command.stateFile << ": " << DescribeStateBytes(*bytes.value) << "\n";
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    if (const std::string error = plugin.value->instance->loadState(*bytes.value); !error.empty())
        return Fail(console, command.stateFile + ": " + error);
    PrintParameterValues(*plugin.value->instance, console.out);
    return 0;
}

int RunStateRoundtrip(const CommandLine& command, Console console)
{
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    const Parsed<std::vector<uint8_t>> saved = plugin.value->instance->saveState();
    if (!saved.ok())
        return Fail(console, saved.error);
    const Parsed<std::unique_ptr<PluginInstance>> second = PluginInstance::Create(plugin.value->module->factory());
    if (!second.ok())
        return Fail(console, "a second instance: " + second.error);
    if (const std::string error = (*second.value)->loadState(*saved.value); !error.empty())
        return Fail(console, "a second instance: " + error);
    const Parsed<std::vector<uint8_t>> again = (*second.value)->saveState();
    if (!again.ok())
        return Fail(console, "a second instance: " + again.error);
    if (*again.value != *saved.value) {
        size_t at = 0;
        while (at < saved.value->size() && at < again.value->size() && (*saved.value)[at] == (*again.value)[at])
            ++at;
        return Fail(console, "state roundtrip: " + std::to_string(saved.value->size()) + " bytes saved, " +
                                 std::to_string(again.value->size()) + " after loading them; they differ at byte " +
                                 std::to_string(at));
    }
    console.out << "state roundtrip: " << saved.value->size() << " bytes, identical after loading\n";
    return 0;
}

}  // namespace HostTool
