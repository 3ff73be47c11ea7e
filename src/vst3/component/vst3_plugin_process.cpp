// The audio path of the component: processing setup, latency and tail, and the process call
// that hands the host's buffers to the core in place. Nothing here allocates or locks.
#include <algorithm>

#include "qvcore/channel_count.h"
#include "hook/thread_number.h"
#include "sdk/vst/failure_answer.h"
#include "util/memory.h"
#include "vst3/component/channel_order.h"
#include "vst3/component/vst3_plugin.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A negative answer of the core would read as billions of samples to the host.
uint32 NonNegative(int32_t samples) { return static_cast<uint32>(std::max<int32_t>(samples, 0)); }

// The side-chain mix buffer and the partners of mono instrument outputs cover blocks up to this
// length (4 MiB of samples), far beyond what hosts use. A host announcing a longer block would
// only have gigabytes reserved for it; such blocks go to the core with an unmixed side-chain, and
// not at all through a mono instrument output.
constexpr int32 kLongestMixedBlock = 1 << 20;

}  // namespace

tresult PLUGIN_API VST3Plugin::canProcessSampleSize(int32 symbolicSampleSize)
try {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Plugin::setupProcessing(ProcessSetup& setup)
try {
    if (setup.sampleRate != static_cast<double>(sampleRate())) {
        setSampleRateAndFormat(0, static_cast<float>(setup.sampleRate), channelFormat());
        SampleCountRecord latency{};
        latency_.exchange(callCore(CoreOpcode::GetLatency, 0, &latency) == 0 ? latency.samples : 0);
    }
    processSetup.processMode = setup.processMode;
    processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
    processSetup.sampleRate = setup.sampleRate;
    // The side-chain mix is made in this buffer on the audio thread, so it is sized here.
    const size_t longestBlock = static_cast<size_t>(std::clamp<int32>(setup.maxSamplesPerBlock, 0, kLongestMixedBlock));
    sideChainMix_.assign(longestBlock, 0.0f);
    monoPartners_.assign(isInstrument() ? longestBlock * (instrumentOutputs_.size() / 2) : 0, 0.0f);
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup.symbolicSampleSize = setup.symbolicSampleSize;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Plugin::setActive(TBool state)
try {
    if (state) {
        SampleCountRecord latency{};
        latency_.exchange(callCore(CoreOpcode::GetLatency, 0, &latency) == 0 ? latency.samples : 0);
        activate();
    } else {
        deactivate();
    }
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

uint32 PLUGIN_API VST3Plugin::getLatencySamples() { return NonNegative(latency_.load()); }

uint32 PLUGIN_API VST3Plugin::getTailSamples()
try {
    SampleCountRecord tail{};
    if (callCore(CoreOpcode::GetTailLength, uiThreadFlag(), &tail) != 0)
        return 0;
    // The core's -1 is the host's infinite tail; other negative answers would read as hours.
    return tail.samples == -1 ? kInfiniteTail : NonNegative(tail.samples);
} catch (...) {
    return 0;
}

uint32 PLUGIN_API VST3Plugin::getProcessContextRequirements() { return 0; }

void VST3Plugin::updateTransport(const ProcessContext& context)
{
    TransportRecord& record = transport();
    if (context.state & ProcessContext::kTempoValid)
        record.tempo = context.tempo;
    if ((context.state & ProcessContext::kProjectTimeMusicValid) && (context.state & ProcessContext::kBarPositionValid)) {
        record.projectTimeQuarters = context.projectTimeMusic;
        record.barStartQuarters = context.barPositionMusic;
        record.musicalPositionWritten[0] = 1;
        record.musicalPositionWritten[1] = 1;
    }
    if (context.state & ProcessContext::kTimeSigValid) {
        record.timeSigNumerator = context.timeSigNumerator;
        record.timeSigDenominator = context.timeSigDenominator;
    }
    record.projectTimeSamples = static_cast<double>(context.projectTimeSamples);
    record.samplePositionValid = 1;
    record.playState = (context.state & ProcessContext::kPlaying) ? kTransportPlaying : kTransportStopped;
}

// The side-chain input bus as the core gets it. When the core wants one side-chain channel, channel 0 is the
// mean of the first two, made in the component's own buffer: the host's input may feed other
// plug-ins and is never written. A block longer than the host announced at setup gets no mix.
float** VST3Plugin::sideChainForCore(ProcessData& data, uint32_t& channelCount)
{
    channelCount = 0;
    // An instrument has no main input: its side-chain is input bus 0.
    const int32 sideChainBus = isInstrument() ? 0 : 1;
    if (auxInputCount_ == 0 || data.numInputs < static_cast<int32>(auxInputCount_) + sideChainBus || !data.inputs)
        return nullptr;
    const AudioBusBuffers& bus = data.inputs[sideChainBus];
    float** host = bus.channelBuffers32;
    if (!host)
        return nullptr;
    channelCount = static_cast<uint32_t>(std::max<int32>(bus.numChannels, 0));
    const size_t samples = static_cast<size_t>(data.numSamples);
    if (!monoAuxiliary() || bus.numChannels < 2 || !host[0] || !host[1] || samples > sideChainMix_.size())
        return host;

    const size_t copied = std::min<size_t>(channelCount, sideChainChannels_.size());
    std::copy_n(host, copied, sideChainChannels_.begin());
    float* mix = sideChainMix_.data();
    for (size_t i = 0; i < samples; ++i)
        mix[i] = (host[0][i] + host[1][i]) * 0.5f;
    sideChainChannels_[0] = mix;
    channelCount = static_cast<uint32_t>(copied);
    return sideChainChannels_.data();
}

const ChannelReorder& VST3Plugin::channelReorder(size_t channelSlots)
{
    const int32_t format = channelFormat();
    if (reorderedFormat_ != format || reorderedSlots_ != channelSlots) {
        ChannelOrders orders = ChannelOrdersOf(format);
        if (orders.count > channelSlots)
            orders = ChannelOrders{};
        channelReorder_ = ChannelReorder(orders);
        reorderedFormat_ = format;
        reorderedSlots_ = channelSlots;
    }
    return channelReorder_;
}

// Fills the instrument output slots from the host's output buses: two per bus, the main bus
// first, whatever the channel format code. A bus of one channel is paired with a scratch channel
// of the component's own. False for a block the core must not get.
bool VST3Plugin::fillInstrumentOutputs(const ProcessData& data, size_t samples)
{
    std::fill(instrumentOutputs_.begin(), instrumentOutputs_.end(), nullptr);
    const size_t partnerLength = monoPartners_.size() / (instrumentOutputs_.size() / 2);
    for (int32 bus = 0; bus < data.numOutputs; ++bus) {
        const AudioBusBuffers& output = data.outputs[bus];
        if (output.numChannels != 1 && output.numChannels != 2)
            return false;
        const size_t slot = 2 * static_cast<size_t>(bus);
        if (slot + 1 >= instrumentOutputs_.size())
            break;
        if (!output.channelBuffers32)
            continue;
        instrumentOutputs_[slot] = output.channelBuffers32[0];
        if (output.numChannels == 2) {
            instrumentOutputs_[slot + 1] = output.channelBuffers32[1];
        } else if (instrumentOutputs_[slot]) {
            if (samples > partnerLength)
                return false;  // longer than the host announced at setup
            instrumentOutputs_[slot + 1] = monoPartners_.data() + partnerLength * static_cast<size_t>(bus);
        }
    }
    for (float* slot : instrumentOutputs_)
        Util::ZeroFloats(samples, slot);
    return true;
}

// A bus of one channel gets the mean of the pair the core wrote.
void VST3Plugin::mixMonoInstrumentOutputs(const ProcessData& data, size_t samples)
{
    const int32 pairs = static_cast<int32>(instrumentOutputs_.size() / 2);
    for (int32 bus = 0; bus < std::min(data.numOutputs, pairs); ++bus) {
        float* left = instrumentOutputs_[2 * static_cast<size_t>(bus)];
        const float* right = instrumentOutputs_[2 * static_cast<size_t>(bus) + 1];
        if (data.outputs[bus].numChannels != 1 || !left || !right)
            continue;
        for (size_t i = 0; i < samples; ++i)
            left[i] = (left[i] + right[i]) * 0.5f;
    }
}

// Output bus 0 gets the input before the core processes it there in place. An input of fewer
// channels than the layout's feeds the remaining outputs from its last channel, so a mono input
// reaches both sides of a stereo output. False for a block the core must not get.
bool VST3Plugin::fillEffectOutputs(const ProcessData& data, size_t samples)
{
    if (!data.inputs || !data.inputs[0].channelBuffers32)
        return false;
    const int32 needed = static_cast<int32>(ChannelCount(channelFormat()));
    const AudioBusBuffers& input = data.inputs[0];
    const AudioBusBuffers& output = data.outputs[0];
    if (input.numChannels < 1 || output.numChannels < needed)
        return false;
    for (int32 c = 0; c < needed; ++c) {
        float* to = output.channelBuffers32[c];
        const float* from = input.channelBuffers32[std::min(c, input.numChannels - 1)];
        if (to && from && from != to)
            Util::CopyFloats(samples, from, to);
    }
    return true;
}

tresult PLUGIN_API VST3Plugin::process(ProcessData& data)
try {
    setProcessingThread(CurrentThreadNumber());
    if (data.inputParameterChanges)
        applyParameterChanges(*data.inputParameterChanges);
    if (data.processContext)
        updateTransport(*data.processContext);

    const bool instrument = isInstrument();
    if (data.numSamples == 0 || data.numOutputs == 0 || (!instrument && data.numInputs == 0))
        return kResultOk;
    if (!data.outputs || !data.outputs[0].channelBuffers32)
        return kResultFalse;
    const size_t samples = static_cast<size_t>(std::max<int32>(data.numSamples, 0));
    if (!(instrument ? fillInstrumentOutputs(data, samples) : fillEffectOutputs(data, samples)))
        return kResultFalse;

    uint32_t sideChainChannelCount = 0;
    float** sideChain = sideChainForCore(data, sideChainChannelCount);

    if (takesMidi()) {
        // Events from other threads first, then the block's own in the host's order.
        collectQueuedMidi();
        if (data.inputEvents)
            translateEvents(*data.inputEvents);
        drainControllerEvents();
    }

    // An effect has no auxiliary output buses: its extra output slots stay null.
    float** extraOutputs = instrumentOutputs_.data() + 2;
    if (instrument) {
        PluginHook::process(data.numSamples, instrumentOutputs_.data(), extraOutputs, sideChain, sideChainChannelCount);
        mixMonoInstrumentOutputs(data, samples);
    } else {
        float** channels = data.outputs[0].channelBuffers32;
        const CoreChannelOrderScope coreOrder(channelReorder(static_cast<size_t>(data.outputs[0].numChannels)), channels);
        PluginHook::process(data.numSamples, channels, extraOutputs, sideChain, sideChainChannelCount);
    }
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}
