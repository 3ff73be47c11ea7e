// The audio path of the component: processing setup, latency and tail, and the process call
// that hands the host's buffers to the core in place. Nothing here allocates or locks.
#include <algorithm>
#include <climits>
#include <cmath>

#include "qvcore/channel_count.h"
#include "hook/process_record_builder.h"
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

// The component's own buffers (side-chain mix and copies, partners of mono instrument outputs)
// cover blocks up to this length (4 MiB of samples), far beyond what hosts use; longer blocks go
// to the core in slices of the buffers' length.
constexpr int32 kLongestOwnBlock = 1 << 20;
// The SDK's maximum block before a setup, also taken when a host announces none that is positive.
constexpr int32 kUnannouncedBlock = 1024;

// The musical position is taken only together with the bar it lies in.
bool GivesMusicalPosition(const ProcessContext& context)
{
    return (context.state & ProcessContext::kProjectTimeMusicValid) && (context.state & ProcessContext::kBarPositionValid);
}

bool AliasesAnOutput(const ProcessData& data, const float* channel)
{
    for (int32 bus = 0; bus < data.numOutputs; ++bus) {
        const AudioBusBuffers& output = data.outputs[bus];
        for (int32 c = 0; c < output.numChannels && output.channelBuffers32; ++c)
            if (output.channelBuffers32[c] == channel)
                return true;
    }
    return false;
}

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
    sizeOwnBuffers(setup.maxSamplesPerBlock);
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
    if (GivesMusicalPosition(context)) {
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

// The audio thread fills these buffers, so they are sized beforehand: for the SDK's default
// block at construction, for the announced one at setup.
void VST3Plugin::sizeOwnBuffers(int32 maxSamplesPerBlock)
{
    const int32 announced = maxSamplesPerBlock > 0 ? maxSamplesPerBlock : kUnannouncedBlock;
    ownBlockLength_ = static_cast<size_t>(std::min(announced, kLongestOwnBlock));
    sideChainOwn_.assign(ownBlockLength_ * kAuxiliaryInputChannels * auxInputCount_, 0.0f);
    monoPartners_.assign(isInstrument() ? ownBlockLength_ * (instrumentOutputs_.size() / 2) : 0, 0.0f);
}

// The side-chain buses of one slice as the core gets them, made before the slice's outputs are
// written: two channel pointers per bus, one bus after the other (a bus the host passes with one
// channel, or none, has null pointers where it lacks them). A channel that is also an output
// buffer (an in-place host) is copied into the component's own buffer first, and when the core
// wants one channel, each bus's channel 0 is the mean of its first two, made there too. The
// host's inputs may feed other plug-ins and are never written. Null when the host passes no
// side-chain.
float** VST3Plugin::sideChainForCore(const ProcessData& data, size_t firstFrame, size_t frames, uint32_t& channelCount)
{
    channelCount = 0;
    // An instrument has no main input: its side-chains are its inputs from bus 0 on.
    const int32 firstBus = isInstrument() ? 0 : 1;
    if (auxInputCount_ == 0 || !data.inputs || data.numInputs < static_cast<int32>(auxInputCount_) + firstBus)
        return nullptr;
    const bool mixes = monoAuxiliary();
    if (auxInputCount_ == 1 && firstFrame == 0) {
        // One bus, as most products have: the host's own array when nothing is to be made.
        const AudioBusBuffers& bus = data.inputs[firstBus];
        float** host = bus.channelBuffers32;
        if (!host)
            return nullptr;
        const uint32_t channels = static_cast<uint32_t>(std::clamp<int32>(bus.numChannels, 0, kAuxiliaryInputChannels));
        bool aliased = false;
        for (uint32_t c = 0; c < channels && !aliased; ++c)
            aliased = host[c] && AliasesAnOutput(data, host[c]);
        if (!aliased && !(mixes && channels == 2 && host[0] && host[1])) {
            channelCount = channels;
            return host;
        }
    }

    bool anyArray = false;
    for (uint32_t b = 0; b < auxInputCount_; ++b) {
        const AudioBusBuffers& bus = data.inputs[firstBus + static_cast<int32>(b)];
        float** host = bus.channelBuffers32;
        anyArray |= host != nullptr;
        const uint32_t channels =
            host ? static_cast<uint32_t>(std::clamp<int32>(bus.numChannels, 0, kAuxiliaryInputChannels)) : 0;
        float** slots = sideChainChannels_.data() + kAuxiliaryInputChannels * b;
        float* own = sideChainOwn_.data() + kAuxiliaryInputChannels * b * ownBlockLength_;
        for (uint32_t c = 0; c < kAuxiliaryInputChannels; ++c) {
            float* channel = c < channels ? host[c] : nullptr;
            slots[c] = channel ? channel + firstFrame : nullptr;
            if (channel && AliasesAnOutput(data, channel)) {
                Util::CopyFloats(frames, channel + firstFrame, own + c * ownBlockLength_);
                slots[c] = own + c * ownBlockLength_;
            }
        }
        if (mixes && channels == 2 && host[0] && host[1]) {
            const float* left = host[0] + firstFrame;
            const float* right = host[1] + firstFrame;
            for (size_t i = 0; i < frames; ++i)
                own[i] = (left[i] + right[i]) * 0.5f;
            slots[0] = own;
        }
    }
    if (!anyArray)
        return nullptr;
    channelCount = kAuxiliaryInputChannels * auxInputCount_;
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

// Whether the host's output buses can go to the core: buses of one or two channels, as far as
// the output slots reach. An auxiliary bus the host disabled comes without channels; its slots
// stay null, as for a host that passes only the main bus.
bool VST3Plugin::instrumentOutputsUsable(const ProcessData& data) const
{
    for (int32 bus = 0; bus < data.numOutputs; ++bus) {
        const int32 channels = data.outputs[bus].numChannels;
        if (channels != 1 && channels != 2 && !(bus > 0 && channels == 0))
            return false;
        if (2 * static_cast<size_t>(bus) + 1 >= instrumentOutputs_.size())
            break;
    }
    return true;
}

// Fills the instrument output slots from the host's output buses for one slice: two per bus, the
// main bus first, whatever the channel format code, and clears them. A bus of one channel is
// paired with a spare of the component's own: the host hears the core's channel 0 as it is.
void VST3Plugin::fillInstrumentOutputs(const ProcessData& data, size_t firstFrame, size_t frames)
{
    std::fill(instrumentOutputs_.begin(), instrumentOutputs_.end(), nullptr);
    for (int32 bus = 0; bus < data.numOutputs; ++bus) {
        const AudioBusBuffers& output = data.outputs[bus];
        const size_t slot = 2 * static_cast<size_t>(bus);
        if (slot + 1 >= instrumentOutputs_.size())
            break;
        if (!output.channelBuffers32)
            continue;
        for (int32 c = 0; c < output.numChannels; ++c)
            if (float* channel = output.channelBuffers32[c])
                instrumentOutputs_[slot + static_cast<size_t>(c)] = channel + firstFrame;
        if (output.numChannels == 1 && instrumentOutputs_[slot])
            instrumentOutputs_[slot + 1] = monoPartners_.data() + ownBlockLength_ * static_cast<size_t>(bus);
    }
    for (float* slot : instrumentOutputs_)
        Util::ZeroFloats(frames, slot);
}

bool VST3Plugin::effectBusesUsable(const ProcessData& data) const
{
    if (!data.inputs || !data.inputs[0].channelBuffers32)
        return false;
    const int32 needed = static_cast<int32>(ChannelCount(channelFormat()));
    return data.inputs[0].numChannels >= 1 && data.outputs[0].numChannels >= needed;
}

// Output bus 0 gets the input of one slice before the core processes it there in place. A mono
// input feeds every output channel; an input of more channels but fewer than the layout's leaves
// the channels it lacks silent.
void VST3Plugin::fillEffectOutputs(const ProcessData& data, size_t firstFrame, size_t frames)
{
    const int32 needed = static_cast<int32>(ChannelCount(channelFormat()));
    // Read once: the copies called below could have changed them as far as the compiler knows,
    // and an in-place block, which copies nothing, would reload them for every channel.
    const int32 inputChannels = data.inputs[0].numChannels;
    float* const* const inputs = data.inputs[0].channelBuffers32;
    float* const* const outputs = data.outputs[0].channelBuffers32;
    for (int32 c = 0; c < needed; ++c) {
        float* to = outputs[c];
        if (!to)
            continue;
        to += firstFrame;
        if (inputChannels > 1 && c >= inputChannels) {
            Util::ZeroFloats(frames, to);
            continue;
        }
        // An input channel without a buffer is silence, not the output's previous samples.
        const float* from = inputs[inputChannels == 1 ? 0 : c];
        if (!from)
            Util::ZeroFloats(frames, to);
        else if (from + firstFrame != to)
            Util::CopyFloats(frames, from + firstFrame, to);
    }
}

tresult PLUGIN_API VST3Plugin::process(ProcessData& data)
try {
    // The block's arrays are of the sample type its size names: read as the one set up they
    // would be garbage to the core and to the host. Nothing of it is taken.
    if (data.symbolicSampleSize != processSetup.symbolicSampleSize)
        return kResultFalse;
    const int32_t thread = CurrentThreadNumber();
    setProcessingThread(thread);
    const uint32_t uiThread = uiThreadFlag(thread);
    const size_t samples = static_cast<size_t>(std::max<int32>(data.numSamples, 0));
    // An over-long block that reaches the core takes each slice's parameter values in turn;
    // every other block applies each queue's last point first, whatever becomes of it.
    const bool sliced = samples > ownBlockLength_;
    if (!sliced && data.inputParameterChanges)
        applyParameterChanges(*data.inputParameterChanges, uiThread);
    if (data.processContext)
        updateTransport(*data.processContext);

    const bool instrument = isInstrument();
    const bool usable = samples > 0 && data.numOutputs > 0 && (instrument || data.numInputs > 0);
    const bool wellFormed = usable && data.outputs && data.outputs[0].channelBuffers32 &&
                            (instrument ? instrumentOutputsUsable(data) : effectBusesUsable(data));
    if (!wellFormed) {
        if (sliced && data.inputParameterChanges)
            applyParameterChanges(*data.inputParameterChanges, uiThread);
        return usable ? kResultFalse : kResultOk;
    }

    if (takesMidi()) {
        // Events from other threads first, then the block's own in the host's order.
        const uint32_t lastOffset = static_cast<uint32_t>(samples - 1);
        collectQueuedMidi(lastOffset);
        // An empty list costs its count alone.
        const int32 eventCount = data.inputEvents ? data.inputEvents->getEventCount() : 0;
        if (eventCount > 0)
            translateEvents(*data.inputEvents, eventCount, lastOffset);
        if (!sliced)
            drainControllerEvents();
    }
    if (sliced)
        processInSlices(data, samples, uiThread);
    else
        processSlice(data, 0, samples, true);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

void VST3Plugin::processInSlices(ProcessData& data, size_t samples, uint32_t uiThread)
{
    const TransportRecord blockStart = transport();
    for (size_t first = 0; first < samples; first += ownBlockLength_) {
        const size_t frames = std::min(ownBlockLength_, samples - first);
        const bool last = first + frames == samples;
        if (data.inputParameterChanges) {
            // Points before the block count to its first slice, points past it to its last.
            const OffsetRange range{first == 0 ? INT32_MIN : static_cast<int32>(first),
                                    last ? INT32_MAX : static_cast<int32>(first + frames - 1)};
            applyParameterChanges(*data.inputParameterChanges, uiThread, range);
        }
        if (takesMidi())
            drainControllerEvents(static_cast<uint32_t>(first));  // proxies the slice's changes moved
        // Without a process context the record holds no position of this block to move on.
        if (first > 0 && data.processContext)
            advanceTransport(blockStart, *data.processContext, first);
        processSlice(data, first, frames, last);
    }
    transport() = blockStart;  // the record holds what the host reported
}

// A slice after the first starts later in the song by its offset in the block, and in the bar
// that holds that point.
void VST3Plugin::advanceTransport(const TransportRecord& blockStart, const ProcessContext& context, size_t frames)
{
    TransportRecord& record = transport();
    record.projectTimeSamples = blockStart.projectTimeSamples + static_cast<double>(frames);
    // A position the host did not give this block stays as it was.
    const bool musical =
        GivesMusicalPosition(context) && (context.state & ProcessContext::kTempoValid) && context.sampleRate > 0.0;
    if (!musical)
        return;
    record.projectTimeQuarters =
        blockStart.projectTimeQuarters + static_cast<double>(frames) * context.tempo / (60.0 * context.sampleRate);
    const bool meter = (context.state & ProcessContext::kTimeSigValid) && context.timeSigNumerator > 0 &&
                       context.timeSigDenominator > 0;
    if (!meter)
        return;
    const double barQuarters = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
    const double barsPassed = std::floor((record.projectTimeQuarters - blockStart.barStartQuarters) / barQuarters);
    if (barsPassed > 0.0)
        record.barStartQuarters = blockStart.barStartQuarters + barsPassed * barQuarters;
}

void VST3Plugin::processSlice(ProcessData& data, size_t firstFrame, size_t frames, bool last)
{
    uint32_t sideChainChannelCount = 0;
    float** sideChain = auxInputCount_ ? sideChainForCore(data, firstFrame, frames, sideChainChannelCount) : nullptr;
    const BlockSlice slice{static_cast<uint32_t>(firstFrame), last};
    const int32 frameCount = static_cast<int32>(frames);
    // An effect has no auxiliary output buses: its extra output slots stay null.
    float** extraOutputs = instrumentOutputs_.data() + 2;
    if (isInstrument()) {
        fillInstrumentOutputs(data, firstFrame, frames);
        PluginHook::process(frameCount, instrumentOutputs_.data(), extraOutputs, sideChain, sideChainChannelCount, slice);
        return;
    }
    fillEffectOutputs(data, firstFrame, frames);
    const AudioBusBuffers& output = data.outputs[0];
    float** channels = output.channelBuffers32;
    const size_t slots = std::min(static_cast<size_t>(output.numChannels), coreChannels_.size());
    const ChannelReorder& reorder = channelReorder(slots);
    if (firstFrame > 0 || !last || reorder.reorders()) {
        // The host's pointers in the core's order, at the slice's first frame, in an array of the
        // component's own: the host's array is never written.
        for (size_t c = 0; c < slots; ++c) {
            float* channel = channels[reorder.busChannelOf(c)];
            coreChannels_[c] = channel ? channel + firstFrame : nullptr;
        }
        channels = coreChannels_.data();
    }
    PluginHook::process(frameCount, channels, extraOutputs, sideChain, sideChainChannelCount, slice);
}
