/*
 * Saves a plug-in's state to a file, loads or describes one from a file, and checks that a state
 * survives a save and load. Every command works on a freshly loaded plug-in and stops at the first
 * failing step, which Fail prints and turns into 1. LoadStateFile is the shared path for state
 * that comes from a file. The round trip stays in memory and loads into its second instance
 * directly.
 */
#include "commands.h"
#include "file_bytes.h"
#include "loaded_plugin.h"
#include "state_description.h"

namespace HostTool {

namespace {

// Returns the exit code as well as printing, so a caller can report and leave in one return
// statement.
int Fail(Console console, const std::string& error)
{
    console.err << "error: " << error << "\n";
    return 1;
}

// Loads the file's bytes into the instance; an error text, or "". A cut state is an error even
// when the core takes it: what it then restores may have been read past the end of the state.
std::string LoadStateFile(const PluginInstance& instance, const std::string& file, const std::vector<uint8_t>& bytes)
{
    // The instance's own state has to be saved before the load below, while it is still untouched
    // by the file, because its header is what the file's header is compared with. If this save
    // fails, cut stays empty and only loadState's own error counts.
    const Parsed<std::vector<uint8_t>> own = instance.saveState();
    const std::string cut = own.ok() ? CutStateProblem(bytes, *own.value) : "";
    // The load is tried even when the state is known to be cut, so the plug-in's own error leads
    // and the cut follows in brackets as the likely cause.
    if (const std::string error = instance.loadState(bytes); !error.empty())
        return file + ": " + error + (cut.empty() ? "" : " (" + cut + ")");
    if (!cut.empty())
        return file + ": " + cut + ", and the core took it: the values it restored may be bytes it read past the "
                                   "state's end, so none are shown; a core refuses a state shorter than its fields "
                                   "(qvhost check-core names one that reads past a cut state)";
    return "";
}

}  // namespace

int RunStateSave(const CommandLine& command, Console console)
{
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    // Settings go in before the save so that the written state contains them. A nonzero result is
    // passed on unchanged, and no file is written.
    if (const int failed = ApplySettings(*plugin.value->instance, command.stateSettings, console); failed != 0)
        return failed;
    const Parsed<std::vector<uint8_t>> state = plugin.value->instance->saveState();
    if (!state.ok())
        return Fail(console, state.error);
    // The file is touched only once the state is in hand, so a failed save leaves an existing file
    // as it was.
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
    if (const std::string error = LoadStateFile(*plugin.value->instance, command.stateFile, *bytes.value); !error.empty())
        return Fail(console, error);
    console.out << "loaded " << bytes.value->size() << " bytes of state: " << command.stateFile << "\n";
    PrintParameterValues(*plugin.value->instance, console.out);
    // Rendering uses the same instance, so the audio is made with the state just loaded, and its
    // result becomes the command's. The optional is dereferenced only when a render was asked for.
    return command.render ? RenderThrough(*plugin.value->instance, *command.render, console) : 0;
}

int RunStateDump(const CommandLine& command, Console console)
{
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(command.stateFile);
    if (!bytes.ok())
        return Fail(console, bytes.error);
    // Printed before the plug-in is loaded, so the description still appears when the module fails
    // to load or refuses the state.
    console.out << command.stateFile << ": " << DescribeStateBytes(*bytes.value) << "\n";
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    if (const std::string error = LoadStateFile(*plugin.value->instance, command.stateFile, *bytes.value); !error.empty())
        return Fail(console, error);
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
    // The second instance comes from the same factory but has never held the first one's values,
    // so matching bytes show that the state itself carried them. Reloading into the first instance
    // would also match if loading did nothing.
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
        // Finds the first differing byte, testing both lengths before indexing. For 1 2 3 against
        // 1 2 4 it stops at 2; for 1 2 3 against 1 2 it also stops at 2, the shorter length, where
        // one state simply ends.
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
