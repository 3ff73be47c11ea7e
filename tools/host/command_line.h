#pragma once
// The tool's command line: a subcommand, the module and the subcommand's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio_data.h"
#include "parsed.h"

namespace HostTool {

enum class CommandKind { Help, Scan, Render, StateSave, StateLoad, StateDump, StateRoundtrip, Editor, CheckCore };

// "Name=value": the parameter by title or id; the value as written (resolved against the plug-in).
struct ParameterSetting {
    std::string parameter;
    std::string value;
};

struct RampPoint {
    double seconds = 0;
    double value = 0;  // normalized
};

// "Name:t0=v0,t1=v1,...": a linear ramp of the normalized value through the points.
struct ParameterRamp {
    std::string parameter;
    std::vector<RampPoint> points;  // times in ascending order
};

struct RenderOptions {
    std::optional<std::string> inputPath;
    std::vector<std::string> sideChainPaths;  // one per side-chain bus, in the buses' order
    std::optional<std::string> outputPath;
    std::optional<std::string> auxOutputPath;
    std::optional<std::string> notesPath;
    std::optional<std::string> midiPath;
    int blockSize = 512;
    std::optional<double> sampleRate;
    std::optional<SampleFormat> format;  // default: the input's format, else float32
    std::optional<double> lengthSeconds;
    std::vector<ParameterSetting> settings;
    std::vector<ParameterRamp> ramps;
    // Main input and output speaker masks to ask for; none: the input file's channel count.
    std::optional<uint64_t> inLayout;
    std::optional<uint64_t> outLayout;
    // The host transport the plug-in sees: 4/4 from startSeconds of project time.
    double tempo = 120;
    bool playing = true;  // stopped: the position stays at the start
    double startSeconds = 0;
};

struct CommandLine {
    CommandKind kind = CommandKind::Help;
    std::string modulePath;  // the core's file for check-core
    std::string stateFile;  // state subcommands
    std::vector<ParameterSetting> stateSettings;  // state save: applied before saving
    std::optional<RenderOptions> render;  // render, and state load when --out is given
    std::optional<std::string> screenshotPath;
    std::optional<double> editorSeconds;  // none: until the window is closed
    std::string coreConfig;  // check-core: the CoreConfig text the core is given
    std::string shortName;   // check-core: the short name the core is given
    std::string saveStates;     // check-core: the folder this build's states are kept in
    std::string compareStates;  // check-core: the folder of kept states to compare this build with
};

// args: the arguments after the program name, UTF-8.
Parsed<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
Parsed<ParameterRamp> ParseRamp(const std::string& text);
Parsed<ParameterSetting> ParseSetting(const std::string& text);
extern const char kUsage[];

}  // namespace HostTool
