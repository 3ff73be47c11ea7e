/*
 * Renders a request through a plug-in offline, block by block, and returns the main and auxiliary
 * output. The layout is negotiated first, then processing is set up, buses are switched on,
 * buffers are sized from the agreed layout, and only then is the plug-in made active. Each block
 * clears the buffers, feeds the files, queues parameter changes and events, calls process and
 * collects the result. The render runs longer than requested by the plug-in's latency, and the
 * collector drops that many samples from the front. Any failure ends the render with a text and no
 * audio.
 */
#include "audio_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "audio_buses.h"
#include "bus_feed.h"
#include "host_event_list.h"
#include "host_parameter_changes.h"
#include "midi_router.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "ramp_schedule.h"

namespace HostTool {

using namespace Steinberg;

namespace {

constexpr int32 kBeatsPerBar = 4;

// Only one or two channels imply a layout. No file, or any other channel count, gives no wish, and
// the plug-in's own arrangement stands.
std::optional<Vst::SpeakerArrangement> ArrangementOf(const AudioData* file)
{
    const size_t channels = file ? file->channels.size() : 0;
    if (channels == 1)
        return Vst::SpeakerArr::kMono;
    if (channels == 2)
        return Vst::SpeakerArr::kStereo;
    return std::nullopt;
}

// The main arrangements the user asked for, else mono or stereo after the input file, and each
// side-chain bus mono or stereo after its file (which a plug-in may refuse: it then keeps its own
// layout and the files are fitted to it). Returns the refusal of what the user asked for, or "".
std::string NegotiateLayouts(Vst::IComponent* component, Vst::IAudioProcessor* processor, const RenderRequest& request)
{
    std::optional<Vst::SpeakerArrangement> input = request.inLayout ? request.inLayout : ArrangementOf(request.input);
    // Without an output wish the output follows the input: a mono file with no layouts given asks
    // for mono in and mono out.
    const std::optional<Vst::SpeakerArrangement> output = request.outLayout ? request.outLayout : input;
    std::map<int32, Vst::SpeakerArrangement> sideChains;
    const std::vector<int32> sideChainBuses = SideChainBuses(component);
    // The first file goes with the first side-chain bus, and so on. Surplus files are passed over
    // here and refused later by RenderAudio.
    for (size_t i = 0; i < request.sideChains.size() && i < sideChainBuses.size(); ++i)
        if (const std::optional<Vst::SpeakerArrangement> arrangement = ArrangementOf(request.sideChains[i].audio))
            sideChains[sideChainBuses[i]] = *arrangement;
    if (!input && !output && sideChains.empty())
        return "";
    tresult answer = NegotiateArrangements(component, processor, input, output, sideChains);
    // Side-chain layouts the plug-in does not take leave its own, as a host then does.
    if (answer != kResultOk && !sideChains.empty() && (input || output))
        answer = NegotiateArrangements(component, processor, input, output);
    // A refusal counts only if the user named a layout. One derived from a file was just a
    // suggestion, so the render goes on with the plug-in's own.
    if (answer == kResultOk || (!request.inLayout && !request.outLayout))
        return "";
    std::ostringstream text;
    // A side without a wish is shown as 0x0.
    text << "the plug-in refused the layout 0x" << std::hex << input.value_or(0) << " in, 0x" << output.value_or(0)
         << " out (" << ResultText(answer) << ")";
    return text.str();
}

// Gathers the output of successive blocks. Bus 0 goes to the main audio, and the channels of all
// other buses are laid end to end in the auxiliary audio. setChannels has to run once before the
// first collect, and finish moves the audio out, so it comes last.
class OutputCollector {
public:
    OutputCollector(double sampleRate, int32 latency, int64_t frames) : latency_(latency), frames_(frames)
    {
        main_.sampleRate = sampleRate;
        aux_.sampleRate = sampleRate;
    }

    void setChannels(AudioBuses& outputs)
    {
        // Needs at least one output bus; RenderAudio has checked that by then. Buses of 2, 2 and 1
        // channels give 2 main and 3 auxiliary channels.
        main_.channels.resize(outputs.channels(0));
        for (int32 bus = 1; bus < outputs.count(); ++bus)
            aux_.channels.resize(aux_.channels.size() + outputs.channels(bus));
    }

    // Keeps the block's samples from the latency on, up to the wanted length.
    void collect(AudioBuses& outputs, int64_t start, int32 length)
    {
        // Counts on across the buses in the same order as setChannels, so each bus channel meets
        // the same target in every block.
        size_t auxChannel = 0;
        for (int32 bus = 0; bus < outputs.count(); ++bus)
            for (int32 channel = 0; channel < outputs.channels(bus); ++channel)
                append(bus == 0 ? main_.channels[channel] : aux_.channels[auxChannel++], outputs.channel(bus, channel),
                       start, length);
    }

    RenderedAudio finish(int32 latency) { return {std::move(main_), std::move(aux_), latency}; }

private:
    void append(std::vector<float>& target, const float* block, int64_t start, int32 length) const
    {
        for (int32 i = 0; i < length; ++i) {
            // Shifts the position back by the latency. With a latency of 100 and blocks of 64, the
            // first block is dropped whole; in the second, i = 36 is frame 0 and 28 samples are
            // kept.
            const int64_t frame = start + i - latency_;
            if (frame >= 0 && frame < frames_)
                target.push_back(block[i]);
        }
    }

    int32 latency_;
    int64_t frames_;
    AudioData main_;
    AudioData aux_;
};

// Turns processing off again however the render ends.
class ActiveProcessing {
public:
    explicit ActiveProcessing(const PluginInstance& plugin) : plugin_(plugin) {}
    ~ActiveProcessing()
    {
        // Processing stops before the component is deactivated, the reverse of start. If
        // activation was refused neither flag is set and nothing is called.
        if (processing_)
            plugin_.processor()->setProcessing(false);
        if (active_)
            plugin_.component()->setActive(false);
    }
    tresult start()
    {
        const tresult activated = plugin_.component()->setActive(true);
        if (activated != kResultOk)
            return activated;
        active_ = true;
        // Hosts may ignore a refusal here: some plug-ins answer kNotImplemented.
        processing_ = true;
        plugin_.processor()->setProcessing(true);
        return kResultOk;
    }

private:
    const PluginInstance& plugin_;
    bool active_ = false;
    bool processing_ = false;
};

// The transport at rendered sample `rendered`: a stopped transport stays at its start.
Vst::ProcessContext ContextAt(const RenderRequest& request, int64_t rendered)
{
    Vst::ProcessContext context{};
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid |
                    Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid |
                    Vst::ProcessContext::kContTimeValid;
    if (request.playing)
        context.state |= Vst::ProcessContext::kPlaying;
    // The project position moves only while playing, whereas the continuous time below counts
    // every rendered sample.
    const int64_t sample = request.startSample + (request.playing ? rendered : 0);
    context.sampleRate = request.sampleRate;
    context.projectTimeSamples = sample;
    context.continousTimeSamples = rendered;
    // Samples become seconds, then quarter notes. At 44100 Hz and tempo 120, sample 110250 is 2.5
    // seconds or 5 quarter notes, and the bar holding it starts at 4.
    context.projectTimeMusic = static_cast<double>(sample) / request.sampleRate * request.tempo / 60.0;
    context.barPositionMusic = std::floor(context.projectTimeMusic / kBeatsPerBar) * kBeatsPerBar;
    context.tempo = request.tempo;
    // The bar length above is counted in quarter notes, so it equals the numerator only because
    // the denominator is 4. Changing one means revisiting the other.
    context.timeSigNumerator = kBeatsPerBar;
    context.timeSigDenominator = 4;
    return context;
}

}  // namespace

// request.warn is called without a test and so must be set, while request.progress may be empty.
// The event source is consumed as blocks are taken from it.
Parsed<RenderedAudio> RenderAudio(const PluginInstance& plugin, const RenderRequest& request)
{
    using Result = Parsed<RenderedAudio>;
    Vst::IComponent* component = plugin.component();
    Vst::IAudioProcessor* processor = plugin.processor();
    if (processor->canProcessSampleSize(Vst::kSample32) != kResultOk)
        return Result::Failure("the plug-in cannot process 32-bit float samples");
    // Comes before the set-up and activation, since a plug-in may change its bus arrangements only
    // while inactive.
    if (const std::string refused = NegotiateLayouts(component, processor, request); !refused.empty())
        return Result::Failure(refused);
    if (request.input && component->getBusCount(Vst::kAudio, Vst::kInput) == 0)
        request.warn("the plug-in has no audio input: the input file only sets the length");
    const bool hasEventInput = component->getBusCount(Vst::kEvent, Vst::kInput) > 0;
    // An empty event list is no reason to refuse; only actual notes need an event input.
    if (request.events && !request.events->empty() && !hasEventInput)
        return Result::Failure("the plug-in takes no notes (it has no event input bus)");

    // The block size given here is the most the plug-in must expect in one call. The loop below
    // never exceeds it, though its last block may be shorter.
    Vst::ProcessSetup setup{Vst::kOffline, Vst::kSample32, request.blockSize, request.sampleRate};
    const tresult prepared = processor->setupProcessing(setup);
    if (prepared != kResultOk)
        return Result::Failure("the plug-in refused the processing setup of " + std::to_string(request.blockSize) +
                               " samples at " + std::to_string(request.sampleRate) + " Hz (" + ResultText(prepared) +
                               ")");
    // Every audio bus is switched on, including side-chains without a file, which then receive
    // silence.
    for (const Vst::BusDirection direction : {Vst::kInput, Vst::kOutput})
        for (int32 bus = 0; bus < component->getBusCount(Vst::kAudio, direction); ++bus)
            component->activateBus(Vst::kAudio, direction, bus, true);
    if (hasEventInput)
        component->activateBus(Vst::kEvent, Vst::kInput, 0, true);

    // Built after the negotiation, so the buffers have the channel counts the plug-in settled on.
    AudioBuses inputs(component, processor, Vst::kInput, request.blockSize);
    AudioBuses outputs(component, processor, Vst::kOutput, request.blockSize);
    if (outputs.count() == 0 || outputs.channels(0) == 0)
        return Result::Failure("the plug-in has no audio output");
    if (request.auxOutput && outputs.count() < 2)
        return Result::Failure("the plug-in has no auxiliary audio output for --aux-out");
    const std::vector<int32> sideChainBuses = SideChainBuses(component);
    if (request.sideChains.size() > sideChainBuses.size())
        return Result::Failure(std::to_string(request.sideChains.size()) + " --sidechain files for the plug-in's " +
                               std::to_string(sideChainBuses.size()) + " side-chain input buses");
    std::vector<std::pair<const AudioData*, int32>> feeds;  // each file and the bus it feeds
    // Bus 0 is not necessarily a main bus. If a plug-in's only inputs are side-chains, the main
    // file must not end up in one of them.
    if (request.input && inputs.count() > 0 && inputs.isMain(0)) {
        feeds.push_back({request.input, 0});
        if (const std::string fit = FitWarning("the input " + request.inputPath, request.input->channels.size(),
                                               inputs.channels(0), "the main input bus");
            !fit.empty())
            request.warn(fit);
    }
    // Here i is the side-chain's place among side-chains, counted from 1 in messages, while
    // sideChainBuses[i] is its index among all inputs. Missing files are reported only when at
    // least one was given.
    for (size_t i = 0; i < sideChainBuses.size(); ++i) {
        const std::string bus = "side-chain bus " + std::to_string(i + 1);
        if (i >= request.sideChains.size()) {
            if (!request.sideChains.empty())
                request.warn(bus + " gets silence: no --sidechain file for it");
            continue;
        }
        const InputFile& file = request.sideChains[i];
        feeds.push_back({file.audio, sideChainBuses[i]});
        if (const std::string fit =
                FitWarning("the side-chain " + file.path, file.audio->channels.size(), inputs.channels(sideChainBuses[i]), bus);
            !fit.empty())
            request.warn(fit);
    }

    // Declared before the loop so that every return below, failures included, deactivates the
    // plug-in.
    ActiveProcessing active(plugin);
    const tresult started = active.start();
    if (started != kResultOk)
        return Result::Failure("the plug-in refused to become active (" + ResultText(started) + ")");
    // Asked only now because a plug-in may not know its latency until it is set up and active.
    const int32 latency = std::max<int32>(0, static_cast<int32>(processor->getLatencySamples()));
    // 48000 frames with a latency of 512 make 48512 samples to render. In blocks of 1024 that is
    // 47 full blocks and a last one of 384.
    const int64_t total = request.frames + latency;

    IPtr<HostParameterChanges> inputChanges = owned(new HostParameterChanges);
    IPtr<HostParameterChanges> outputChanges = owned(new HostParameterChanges);
    IPtr<HostEventList> inputEvents = owned(new HostEventList);
    IPtr<HostEventList> outputEvents = owned(new HostEventList);
    MidiRouter router(plugin.controller(), request.warn);
    OutputCollector collector(request.sampleRate, latency, request.frames);
    collector.setChannels(outputs);
    // Holds the last point sent for each automation, by the same index.
    std::vector<BlockPoint> lastSent(request.automations.size());
    int reportedTenth = 0;

    for (int64_t start = 0; start < total; start += request.blockSize) {
        const auto length = static_cast<int32>(std::min<int64_t>(request.blockSize, total - start));
        // Buses without a feed must be silent, and nothing from the previous block may remain.
        inputs.clear();
        outputs.clear();
        for (const auto& [file, bus] : feeds)
            FeedBus(*file, inputs, bus, start, length);
        inputChanges->clear();
        outputChanges->clear();
        inputEvents->clear();
        outputEvents->clear();
        // Settings go out once, at the very first sample and ahead of any automation points queued
        // for that block.
        if (start == 0)
            for (const ParameterValue& setting : request.settings)
                inputChanges->addChange(setting.id, 0, setting.value);
        for (size_t i = 0; i < request.automations.size(); ++i) {
            const std::vector<BlockPoint> points =
                RampPointsInBlock(request.automations[i].points, start, length, request.sampleRate);
            // A ramp that stays where it was sends nothing.
            const bool flat = std::all_of(points.begin(), points.end(),
                                          [&](const BlockPoint& p) { return p.value == lastSent[i].value; });
            // The first block always sends its points, since nothing has been sent yet to compare
            // with. Later, a ramp that has reached its end value and holds it adds no changes.
            if (start > 0 && flat)
                continue;
            for (const BlockPoint& point : points)
                inputChanges->addChange(request.automations[i].id, point.offset, point.value);
            lastSent[i] = points.back();
        }
        // The router may also add to the parameter changes, so it runs after they were cleared and
        // before process.
        if (request.events)
            router.route(request.events->takeBlock(start, length), start, *inputEvents, *inputChanges);

        // The process data keeps only a pointer to this, so it has to live until the call returns.
        Vst::ProcessContext context = ContextAt(request, start);
        Vst::ProcessData data{};
        data.processMode = Vst::kOffline;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = length;
        data.numInputs = inputs.count();
        data.numOutputs = outputs.count();
        data.inputs = inputs.data();
        data.outputs = outputs.data();
        data.inputParameterChanges = inputChanges;
        data.outputParameterChanges = outputChanges;
        // A plug-in without an event input gets a null list instead of an empty one.
        data.inputEvents = hasEventInput ? inputEvents.get() : nullptr;
        data.outputEvents = outputEvents;
        data.processContext = &context;
        const tresult processed = processor->process(data);
        if (processed != kResultOk)
            return Result::Failure("the plug-in's process failed at sample " + std::to_string(start) + " (" +
                                   ResultText(processed) + ")");
        // Must happen before the next turn clears the output buffers.
        collector.collect(outputs, start, length);
        // Progress is reported once per tenth passed. With 48512 samples in blocks of 1024, the
        // fifth block reaches 5120 and reports 10. A block that crosses several tenths reports
        // only the highest, and the last block gives 100.
        const int tenth = static_cast<int>((start + length) * 10 / std::max<int64_t>(total, 1));
        if (request.progress && tenth > reportedTenth) {
            reportedTenth = tenth;
            request.progress(tenth * 10);
        }
    }
    return Result::Success(collector.finish(latency));
}

}  // namespace HostTool
