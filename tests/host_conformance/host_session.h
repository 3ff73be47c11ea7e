#pragma once
// The steps hosts outside this project take on one instance, and what VST 3 lets them expect of
// each: a layout request that is refused changes nothing, an accepted one is what the buses then
// report, the core is told the format of the buses, and every block laid out as the buses say
// is processed with every output channel written.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "hosted_plugin.h"

namespace Conformance {

using ArrangementPair = std::pair<Steinberg::Vst::SpeakerArrangement, Steinberg::Vst::SpeakerArrangement>;

// setBusArrangements as the validator asks it: the pair's input arrangement for every input bus,
// its output arrangement for every output bus; checked against what the buses report after.
void RequestOnEveryBus(HostedPlugin& plugin, const ArrangementPair& pair);
// setBusArrangements with exactly these arrangements (JUCE's loader sends one per bus).
Steinberg::tresult RequestArrangements(HostedPlugin& plugin, std::vector<Steinberg::Vst::SpeakerArrangement> inputs,
                                       std::vector<Steinberg::Vst::SpeakerArrangement> outputs);

struct BlockPlan {
    double sampleRate = 44100.0;
    int32_t maxSamplesPerBlock = 8192;
    std::vector<int32_t> blocks{64, 64, 64};
    bool silenceFlags = false;
    // A change of the controller's first parameter every this many samples (0: none).
    int32_t automationEvery = 0;
    // Buses past the main ones passed without channels, as JUCE's loader passes disabled buses.
    bool nonMainBusesDisabled = false;
};

// setupProcessing, setActive(true), setProcessing(true), the blocks, then back to inactive: as
// the validator's process tests and pluginval's audio processing test do.
void ProcessAsPlanned(HostedPlugin& plugin, const BlockPlan& plan);

// Every bus activated and deactivated again (the validator's bus activation test).
void ToggleEveryBus(HostedPlugin& plugin);

}  // namespace Conformance
