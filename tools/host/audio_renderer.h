#pragma once
// Runs audio through a plug-in instance offline: processing set up and activated, the input and
// the side-chain files fed block by block with parameter changes and events, the outputs collected, latency removed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio_data.h"
#include "command_line.h"
#include "event_schedule.h"
#include "parsed.h"
#include "plugin_instance.h"

namespace HostTool {

struct ParameterValue {
    Steinberg::Vst::ParamID id = 0;
    double value = 0;
};

struct ParameterAutomation {
    Steinberg::Vst::ParamID id = 0;
    std::vector<RampPoint> points;
};

// A file fed to an input bus, with the name warnings give it.
struct InputFile {
    const AudioData* audio = nullptr;
    std::string path;
};

struct RenderRequest {
    const AudioData* input = nullptr;  // none for an instrument
    std::string inputPath;             // the input's file, for warnings
    std::vector<InputFile> sideChains;  // the side-chain buses' files, in the buses' order
    double sampleRate = 48000;
    Steinberg::int32 blockSize = 512;
    int64_t frames = 0;
    std::vector<ParameterValue> settings;  // sent with the first block
    std::vector<ParameterAutomation> automations;
    EventSchedule* events = nullptr;
    bool auxOutput = false;
    // Main arrangements asked for by the user; the plug-in must accept them.
    std::optional<uint64_t> inLayout;
    std::optional<uint64_t> outLayout;
    double tempo = 120;  // the host transport, 4/4
    bool playing = true;
    int64_t startSample = 0;  // project time of the first sample
    std::function<void(int percent)> progress;  // at every tenth of the way
    std::function<void(const std::string&)> warn;
};

struct RenderedAudio {
    AudioData main;
    AudioData aux;  // every auxiliary output bus, channel after channel
    Steinberg::int32 latency = 0;
};

Parsed<RenderedAudio> RenderAudio(const PluginInstance& plugin, const RenderRequest& request);

}  // namespace HostTool
