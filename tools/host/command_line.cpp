/*
 * Turns the argument list into a CommandLine or an error text, without opening any of the files
 * named. ParseCommandLine lets ParseArguments pick the subcommand and fill in the module and state
 * file; the remaining arguments go to the render, editor or check-core parser, which walks them
 * with an OptionReader. The first problem found ends the parsing, and its text travels up
 * unchanged as the failure. Rules that span several options are checked after the last one is
 * read, so options may come in any order. At the end the paths to be written are tested for device
 * names.
 */
#include "command_line.h"

#include <map>

#include "device_names.h"
#include "hook/hook_config.h"
#include "number_text.h"
#include "speaker_layout.h"

namespace HostTool {

// The extern declaration in command_line.h gives this const array external linkage; without that
// include it would be private to this source. The ranges and defaults are repeated here by hand,
// so a changed limit in ReadRenderOption or default in RenderOptions must be changed here too.
const char kUsage[] =
    "usage:\n"
    "  qvhost scan <module>\n"
    "  qvhost render <module> --out out.wav [--in in.wav] [render options]\n"
    "  qvhost state save <module> <file> [--set Name=value ...]   the file first, then the settings made\n"
    "                         before saving\n"
    "  qvhost state load <module> <file> [--out out.wav render options]   prints the values restored\n"
    "  qvhost state dump <module> <file>   the file's state header, and the values it restores\n"
    "  qvhost state roundtrip <module>\n"
    "  qvhost editor <module> [--screenshot out.bmp|out.png] [--seconds S]   open until closed, or S seconds;\n"
    "                         a screenshot without --seconds is taken once the view has drawn, then it closes\n"
    "  qvhost check-core <core.dll> [--config TEXT | --hook-config TEXT] [--short-name NAME] [--compare-states DIR]\n"
    "                    [--save-states DIR]\n"
    "                         --config is the CoreConfig text the core is given; --hook-config a product's\n"
    "                         hook configuration, whose CoreConfig the core is given as the module gives it\n"
    "                         DIR keeps states of each build: --compare-states restores them into this one and\n"
    "                         fails naming each value that comes back otherwise; --save-states adds this build's\n"
    "                         when every check passed (a layout's kept states are never replaced)\n"
    "<module> is a module file or the bundle folder holding it (Name.vst3/Contents/x86_64-win/Name.vst3)\n"
    "render options:\n"
    "  --in in.wav            input (PCM 16/24/32 or float32, 1 to 24 channels)\n"
    "  --sidechain sc.wav     the side-chain input, mono or stereo; once per side-chain bus, in the buses' order\n"
    "                         (a bus without a file gets silence)\n"
    "  --out out.wav          output\n"
    "  --aux-out aux.wav      the auxiliary output buses, one channel after another\n"
    "  --block N              block size in samples (1..65536, default 512)\n"
    "  --rate R               sample rate without input (default 48000)\n"
    "  --format F             pcm16, pcm24, pcm32 or float32 (default: the input's, else float32)\n"
    "  --length S             seconds to render (default: the input's length)\n"
    "  --set Name=value       value 0..1 is normalized; other numbers, units and texts are read by the plug-in;\n"
    "                         plain:V is the plain value V in the parameter's own range\n"
    "  --automate Name:t0=v0,t1=v1   linear ramp of the normalized value (times in seconds)\n"
    "  --notes notes.txt      lines of \"start duration key velocity\": start and duration in seconds, key\n"
    "                         0..127 or a note name (C4 = 60, A#3, Bb2), velocity 1..127 or, with a\n"
    "                         point, 0.01..1.0 (so 1 is the softest, 1.0 the loudest); '#' starts a comment\n"
    "  --midi file.mid        standard MIDI file (format 0 or 1)\n"
    "  --tempo BPM            host tempo (default 120), 4/4\n"
    "  --playing, --stopped   host transport state (default playing)\n"
    "  --start S              project time of the first sample in seconds (default 0)\n"
    "  --in-layout L          main input arrangement: a name or a speaker mask (default: the input's channels)\n"
    "  --out-layout L         main output arrangement (default: the input arrangement)\n"
    "                         names: mono, stereo, lrc, lrs, lrcs, quad, 5.0, 5.1, 7.0, 7.0sdds, 7.1, 7.1sdds,\n"
    "                         7.0.2, 9.1\n";

namespace {

using Result = Parsed<CommandLine>;

// The match is exact, including case: "pcm16" is found, "PCM16" is not. An unknown name gives an
// empty optional, which the caller turns into the error.
std::optional<SampleFormat> ParseFormat(const std::string& text)
{
    static const std::map<std::string, SampleFormat> formats = {{"pcm16", SampleFormat::Pcm16},
                                                                {"pcm24", SampleFormat::Pcm24},
                                                                {"pcm32", SampleFormat::Pcm32},
                                                                {"float32", SampleFormat::Float32}};
    const auto found = formats.find(text);
    return found == formats.end() ? std::nullopt : std::optional<SampleFormat>(found->second);
}

// A forward-only cursor over the arguments, starting after the ones the caller has already used.
// It keeps a reference, so the vector must outlive it.
class OptionReader {
public:
    OptionReader(const std::vector<std::string>& args, size_t first) : args_(args), position_(first) {}

    bool done() const { return position_ >= args_.size(); }
    // There is no bounds check here: done() must have returned false just before. The returned
    // reference points into the argument vector and stays valid as the cursor moves on.
    const std::string& next() { return args_[position_++]; }
    // The value after an option; false when it is missing.
    bool value(std::string& out)
    {
        if (done())
            return false;
        // The next argument is taken as it stands, even when it begins with dashes.
        out = next();
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t position_;
};

// Reads one render option; returns an error text, or "" when it was read.
std::string ReadRenderOption(const std::string& option, OptionReader& reader, RenderOptions& render)
{
    // These two take no value, so they are handled before one is read; otherwise they would
    // swallow the option that follows. When both are given, the later one counts.
    if (option == "--playing" || option == "--stopped") {
        render.playing = option == "--playing";
        return "";
    }
    std::string value;
    if (!reader.value(value))
        return "the option " + option + " needs a value";
    // Captures value and option by reference, which is fine because it is called only while this
    // function runs.
    const auto invalid = [&](const std::string& expected) {
        return "invalid value '" + value + "' for " + option + ": " + expected;
    };
    if (option == "--in") {
        render.inputPath = value;
    } else if (option == "--sidechain") {
        // Repeated uses add up here, and the order on the command line becomes the order of the
        // buses. The single paths around it are overwritten instead, so the last one given wins.
        render.sideChainPaths.push_back(value);
    } else if (option == "--out") {
        render.outputPath = value;
    } else if (option == "--aux-out") {
        render.auxOutputPath = value;
    } else if (option == "--notes") {
        render.notesPath = value;
    } else if (option == "--midi") {
        render.midiPath = value;
    } else if (option == "--block") {
        // With the result held within 1..65536, the cast to int below loses nothing.
        const std::optional<long long> block = ParseInteger(value, 1, 65536);
        if (!block)
            return invalid("a block size of 1..65536 samples");
        render.blockSize = static_cast<int>(*block);
    } else if (option == "--rate") {
        const std::optional<double> rate = ParseNumber(value);
        if (!rate || *rate < 1000 || *rate > 1536000)
            return invalid("a sample rate of 1000..1536000 Hz");
        render.sampleRate = rate;
    } else if (option == "--format") {
        // The result is stored before it is tested. After a failure the empty format does no harm,
        // because the whole command is refused.
        render.format = ParseFormat(value);
        if (!render.format)
            return invalid("pcm16, pcm24, pcm32 or float32");
    } else if (option == "--length") {
        const std::optional<double> length = ParseNumber(value);
        // The upper bound is 86400 seconds, itself allowed. Zero is refused here, while --start
        // below accepts it, since a project may begin at 0.
        if (!length || *length <= 0 || *length > 24 * 3600)
            return invalid("a length in seconds above 0 (at most a day)");
        render.lengthSeconds = length;
    } else if (option == "--tempo") {
        const std::optional<double> tempo = ParseNumber(value);
        if (!tempo || *tempo < 1 || *tempo > 999)
            return invalid("a tempo of 1..999 beats per minute");
        render.tempo = *tempo;
    } else if (option == "--start") {
        const std::optional<double> start = ParseNumber(value);
        if (!start || *start < 0 || *start > 24 * 3600)
            return invalid("a project time in seconds of 0 or more (at most a day)");
        render.startSeconds = *start;
    } else if (option == "--in-layout" || option == "--out-layout") {
        const std::optional<uint64_t> layout = ParseSpeakerLayout(value);
        // Both options share the parsing and the error; the conditional expression picks the
        // member that is assigned.
        if (!layout)
            return invalid(std::string("a layout name (") + kSpeakerLayoutNames + ") or a nonzero speaker mask");
        (option == "--in-layout" ? render.inLayout : render.outLayout) = layout;
    } else if (option == "--set") {
        // ParseSetting's error already quotes the text and shows the expected form, so it is
        // passed on without the wording of invalid(). ParseRamp's is treated the same way below.
        const Parsed<ParameterSetting> setting = ParseSetting(value);
        if (!setting.ok())
            return setting.error;
        render.settings.push_back(*setting.value);
    } else if (option == "--automate") {
        const Parsed<ParameterRamp> ramp = ParseRamp(value);
        if (!ramp.ok())
            return ramp.error;
        render.ramps.push_back(*ramp.value);
    } else {
        return "unknown option " + option;
    }
    return "";
}

// Holds the rules that concern several options together; they can be judged only once all of them
// have been read. Returns "" when the set is usable.
std::string CheckRenderOptions(const RenderOptions& render)
{
    if (!render.outputPath)
        return "rendering needs --out";
    if (render.notesPath && render.midiPath)
        return "give either --notes or --midi, not both";
    // Something must determine how long the render is. For example, --out a.wav --rate 44100 alone
    // is refused, while adding --length 2, a side chain or a notes file is enough.
    if (!render.inputPath && render.sideChainPaths.empty() && !render.lengthSeconds && !render.notesPath &&
        !render.midiPath)
        return "without --in, give --length (or notes to play)";
    return "";
}

// Shared by render and state load. The caller has already filled in the kind and the paths of
// command; first is the index of the first option.
Result ParseRenderCommand(CommandLine command, const std::vector<std::string>& args, size_t first,
                          bool renderRequired)
{
    RenderOptions render;
    OptionReader reader(args, first);
    while (!reader.done()) {
        const std::string& option = reader.next();
        const std::string error = ReadRenderOption(option, reader, render);
        if (!error.empty())
            return Result::Failure(error);
    }
    // For state load, rendering is optional: with no arguments after the state file,
    // command.render stays empty and only the values are wanted. A single option such as --block
    // 256 already asks for a render, and then --out is required as well.
    if (renderRequired || first < args.size()) {
        const std::string error = CheckRenderOptions(render);
        if (!error.empty())
            return Result::Failure(error);
        command.render = render;
    }
    return Result::Success(std::move(command));
}

Result ParseEditorCommand(CommandLine command, const std::vector<std::string>& args, size_t first)
{
    OptionReader reader(args, first);
    while (!reader.done()) {
        const std::string& option = reader.next();
        std::string value;
        // The name is checked before a value is read, so a misspelled option is reported as
        // unknown even when nothing follows it.
        if (option != "--screenshot" && option != "--seconds")
            return Result::Failure("unknown option " + option);
        if (!reader.value(value))
            return Result::Failure("the option " + option + " needs a value");
        if (option == "--screenshot") {
            command.screenshotPath = value;
        } else {
            // Text that is no number leaves the optional empty, which would otherwise mean "until
            // the window is closed"; the test below refuses it. A time of 0 is accepted.
            command.editorSeconds = ParseNumber(value);
            if (!command.editorSeconds || *command.editorSeconds < 0)
                return Result::Failure("invalid value '" + value + "' for --seconds: a time in seconds >= 0");
        }
    }
    return Result::Success(std::move(command));
}

Result ParseCheckCoreCommand(CommandLine command, const std::vector<std::string>& args, size_t first)
{
    OptionReader reader(args, first);
    // A flag is needed because coreConfig is a plain string: an empty one doesn't show whether a
    // text was given. It also refuses the same option given twice.
    bool configGiven = false;
    while (!reader.done()) {
        const std::string& option = reader.next();
        if (option == "--config" || option == "--hook-config") {
            if (configGiven)
                return Result::Failure("give the core's text once: --config or --hook-config");
            configGiven = true;
        }
        if (option == "--hook-config") {
            std::string hookConfig;
            if (!reader.value(hookConfig))
                return Result::Failure("the option --hook-config needs a value");
            // The core gets the CoreConfig the module takes out of its configuration.
            const WithMessages<std::optional<std::string>> coreConfig = ExtractCoreConfig(hookConfig);
            // No value means that the configuration could not be used. The first message explains
            // why, and a fixed word stands in when there is none.
            if (!coreConfig.value)
                return Result::Failure("--hook-config: " +
                                       (coreConfig.messages.empty() ? std::string("malformed") : coreConfig.messages[0]));
            command.coreConfig = *coreConfig.value;
            continue;
        }
        // Points at the member the option fills, so that the reader writes straight into command.
        // A null pointer marks an unknown option and must be caught before it is dereferenced.
        std::string* value = option == "--config"           ? &command.coreConfig
                             : option == "--short-name"     ? &command.shortName
                             : option == "--save-states"    ? &command.saveStates
                             : option == "--compare-states" ? &command.compareStates
                                                            : nullptr;
        if (!value)
            return Result::Failure("unknown option " + option);
        if (!reader.value(*value))
            return Result::Failure("the option " + option + " needs a value");
        // The two folders stay out of the length limit, as they are not among the texts handed to
        // the core. For the others 1023 bytes still fit with the terminator, and 1024 are refused.
        if (option == "--save-states" || option == "--compare-states")
            continue;
        // The core receives both in 1024-byte fields, terminator included.
        if (value->size() >= 1024)
            return Result::Failure("the value of " + option + " must be shorter than 1024 bytes");
    }
    return Result::Success(std::move(command));
}

}  // namespace

// Splits at the first '=', so the value may contain more of them: "Mode=a=b" gives the parameter
// "Mode" and the value "a=b". Blanks around both parts are dropped, and a value of blanks alone is
// refused. The value stays text here; its range or unit is not judged.
Parsed<ParameterSetting> ParseSetting(const std::string& text)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || Trim(text.substr(equals + 1)).empty())
        return Parsed<ParameterSetting>::Failure("a parameter setting is written Name=value, not '" + text + "'");
    // Each trimmed part is copied into a std::string while the substr temporary it came from still
    // exists.
    return Parsed<ParameterSetting>::Success(
        {std::string(Trim(text.substr(0, equals))), std::string(Trim(text.substr(equals + 1)))});
}

// Reads the points from left to right and checks each one before it is added, so a returned ramp
// has at least one point, and its times never go backwards.
Parsed<ParameterRamp> ParseRamp(const std::string& text)
{
    using RampResult = Parsed<ParameterRamp>;
    // The last colon separates the parts, because a parameter's title may contain colons while the
    // points have none: "Band:Gain:0=0,2=1" gives "Band:Gain" and two points.
    const size_t colon = text.rfind(':');
    const std::string form = "an automation is written Name:t0=v0,t1=v1 (seconds=normalized value), not '" + text + "'";
    if (colon == std::string::npos || colon == 0)
        return RampResult::Failure(form);
    ParameterRamp ramp;
    ramp.parameter = std::string(Trim(text.substr(0, colon)));
    // The view is made over text itself, not over a temporary from text.substr, which would be
    // gone after this statement.
    std::string_view points = std::string_view(text).substr(colon + 1);
    while (true) {
        const size_t comma = points.find(',');
        // At the last point comma is npos, and substr then takes everything that is left.
        const std::string_view point = points.substr(0, comma);
        const size_t equals = point.find('=');
        // This also catches an empty point: in "0=0," the comma leaves an empty rest, which has no
        // '='.
        if (equals == std::string_view::npos)
            return RampResult::Failure(form);
        const std::optional<double> seconds = ParseNumber(Trim(point.substr(0, equals)));
        const std::optional<double> value = ParseNumber(Trim(point.substr(equals + 1)));
        if (!seconds || *seconds < 0 || !value || *value < 0 || *value > 1)
            return RampResult::Failure("automation point '" + std::string(point) +
                                       "': the time must be >= 0 and the value within 0..1");
        // Equal times pass, so "0=0,1=0,1=1" is accepted with two points at second 1. The test for
        // an empty list comes first because back() needs an element.
        if (!ramp.points.empty() && *seconds < ramp.points.back().seconds)
            return RampResult::Failure("automation point '" + std::string(point) + "' is earlier than the one before");
        ramp.points.push_back({*seconds, *value});
        // Must come before the prefix is removed: npos + 1 wraps to 0, nothing would be cut off,
        // and the same point would be read forever.
        if (comma == std::string_view::npos)
            break;
        points.remove_prefix(comma + 1);
    }
    return RampResult::Success(std::move(ramp));
}

namespace {

// Each branch checks the number of arguments before it indexes them. The messages go from the
// general to the particular, so an unknown verb or action is named before a missing file is
// mentioned.
Result ParseArguments(const std::vector<std::string>& args)
{
    CommandLine command;
    // A fresh CommandLine has the kind Help, so it can be returned as it is.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h")
        return Result::Success(command);
    const std::string& verb = args[0];
    // Handled apart from the other verbs, as its action takes the second place and moves the
    // module to args[2] and the state file to args[3].
    if (verb == "state") {
        if (args.size() < 2)
            return Result::Failure("state needs save, load, dump or roundtrip");
        const std::string& action = args[1];
        if (action == "roundtrip") {
            // An exact count, so that surplus arguments are refused rather than ignored.
            if (args.size() != 3)
                return Result::Failure("usage: state roundtrip <module>");
            command.kind = CommandKind::StateRoundtrip;
            command.modulePath = args[2];
            return Result::Success(command);
        }
        if (action == "dump") {
            if (args.size() != 4)
                return Result::Failure("usage: state dump <module> <file>");
            command.kind = CommandKind::StateDump;
            command.modulePath = args[2];
            command.stateFile = args[3];
            return Result::Success(command);
        }
        if (action != "save" && action != "load")
            return Result::Failure("unknown state action '" + action + "' (save, load, dump or roundtrip)");
        if (args.size() < 4)
            return Result::Failure("usage: state " + action + " <module> <file>");
        command.modulePath = args[2];
        command.stateFile = args[3];
        if (action == "save") {
            command.kind = CommandKind::StateSave;
            // rfind with position 0 tests only the beginning of the text. This catches a forgotten
            // file: in "state save m.vst3 --set Gain=1" the count is sufficient, but "--set"
            // stands where the file belongs.
            if (command.stateFile.rfind("--", 0) == 0)
                return Result::Failure("state save takes the state file first, then --set Name=value options "
                                       "(state save <module> <file> --set Name=value ...)");
            // Steps over pairs: i is at the option and i + 1 at its value, whose presence is
            // checked before it is read.
            for (size_t i = 4; i < args.size(); i += 2) {
                if (args[i] != "--set")
                    return Result::Failure("state save takes the state file, then only --set Name=value options "
                                           "(state save <module> <file> --set Name=value ...), not '" + args[i] + "'");
                if (i + 1 >= args.size())
                    return Result::Failure("the option --set needs a value");
                const Parsed<ParameterSetting> setting = ParseSetting(args[i + 1]);
                if (!setting.ok())
                    return Result::Failure(setting.error);
                command.stateSettings.push_back(*setting.value);
            }
            return Result::Success(command);
        }
        // Options start at index 4, after the state file; false makes the render optional.
        command.kind = CommandKind::StateLoad;
        return ParseRenderCommand(command, args, 4, false);
    }
    static const std::map<std::string, CommandKind> verbs = {
        {"scan", CommandKind::Scan}, {"render", CommandKind::Render}, {"editor", CommandKind::Editor},
        {"check-core", CommandKind::CheckCore}};
    const auto found = verbs.find(verb);
    if (found == verbs.end())
        return Result::Failure("unknown command '" + verb + "'");
    if (args.size() < 2)
        return Result::Failure(verb + (verb == "check-core" ? " needs a core file" : " needs a module file"));
    command.kind = found->second;
    command.modulePath = args[1];
    // The kind comes from the map above, so the default branch is reached by Editor alone. A verb
    // added to the map needs a case of its own here, or it would be parsed with the editor's
    // options.
    switch (command.kind) {
    case CommandKind::Scan:
        if (args.size() != 2)
            return Result::Failure("scan takes no options");
        return Result::Success(command);
    case CommandKind::Render:
        return ParseRenderCommand(command, args, 2, true);
    case CommandKind::CheckCore:
        return ParseCheckCoreCommand(command, args, 2);
    default:
        return ParseEditorCommand(command, args, 2);
    }
}

// Every file and folder the command would write, so that a Windows device name among them is
// refused before anything is written.
std::vector<std::string> WrittenPaths(const CommandLine& command)
{
    std::vector<std::string> paths;
    // The other state actions that name a file read it, so only save lists it as written.
    if (command.kind == CommandKind::StateSave)
        paths.push_back(command.stateFile);
    // Tests for the render options rather than the kind, which covers state load with --out as
    // well.
    if (command.render) {
        for (const std::optional<std::string>& path : {command.render->outputPath, command.render->auxOutputPath})
            if (path)
                paths.push_back(*path);
    }
    if (command.screenshotPath)
        paths.push_back(*command.screenshotPath);
    // An empty string means that the option was not given. The folder to compare with is left out,
    // because it is a source of states and not a target.
    if (!command.saveStates.empty())
        paths.push_back(command.saveStates);
    return paths;
}

}  // namespace

// A failure from ParseArguments is returned unchanged; its value must not be touched, hence the
// ok() test before the paths are collected. Otherwise the first path with a device name replaces
// the parsed command with that problem's text. New options that write something must be added to
// WrittenPaths to be covered.
Parsed<CommandLine> ParseCommandLine(const std::vector<std::string>& args)
{
    Result command = ParseArguments(args);
    if (command.ok())
        for (const std::string& path : WrittenPaths(*command.value))
            if (const std::optional<std::string> device = DeviceNameProblem(path))
                return Result::Failure(*device);
    return command;
}

}  // namespace HostTool
