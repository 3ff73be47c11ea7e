#include "output_checks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "crash_guard.h"
#include "guarded_channels.h"
#include "hook/process_record_builder.h"
#include "qvcore/process_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr float kProbeRate = 48000.0f;
constexpr int32_t kProbeFrames = 256;
constexpr int kProbeBlocks = 2;

std::string AuxName(size_t index) { return "auxiliary output " + std::to_string(index + 1) + " (\"Aux " + std::to_string(index + 1) + "\")"; }

// Blocks that play a note, with extra output `absentOutput` (if any) given null pointers and the
// side-chain given or not; run where a fault on memory ends only the thread it happened on.
bool PlaysWithout(const CoreConnection& core, const CoreDescription& product, std::optional<size_t> absentOutput,
                  bool sideChainGiven)
{
    const int32_t format = product.defaultChannelFormat();
    CoreInstanceSession instance(core, kProbeRate, format);
    SampleRateAndFormatRecord setup{kProbeRate, format};
    instance.call(CoreOpcode::SetSampleRateAndFormat, 1, &setup);
    ActiveRecord active{1};
    instance.call(CoreOpcode::SetActive, 0, &active);

    const bool instrument = product.isInstrument();
    const size_t mainSlots = MainChannelSlots(instrument, format);
    const size_t extraOutputs = std::min<size_t>(product.auxOutputCount(), kMaxProcessBuses);
    GuardedChannels channels(mainSlots, kProbeFrames);
    GuardedChannels extras(2 * extraOutputs, kProbeFrames);
    GuardedChannels sideChain(product.auxInputCount() > 0 ? kAuxiliaryInputChannels : 0, kProbeFrames);
    std::vector<float*> extraPairs(extras.pointers(), extras.pointers() + extras.channelCount());
    if (absentOutput) {
        extraPairs[2 * *absentOutput] = nullptr;
        extraPairs[2 * *absentOutput + 1] = nullptr;
    }
    TransportRecord transport{};
    transport.tempo = 120.0;
    transport.playState = kTransportPlaying;
    const bool ranThrough = RunsWithoutCrashing([&] {
        for (int block = 0; block < kProbeBlocks; ++block) {
            channels.fillSignal(static_cast<uint32_t>(block));
            sideChain.fillSignal(static_cast<uint32_t>(block));
            uint32_t word = block == 0 ? 0x903C6400u : 0xB0014000u;  // a note on, then a controller
            uint32_t offset = 0;
            HostMidiEventsRecord midi{1, {}, &word, &offset};
            instance.call(CoreOpcode::HostMidiEvents, 0, &midi);
            ProcessBlockBuffers buffers;
            buffers.frameCount = kProbeFrames;
            buffers.mainChannels = channels.pointers();
            buffers.transport = &transport;
            buffers.extraOutputPairs = extraPairs.empty() ? nullptr : extraPairs.data();
            buffers.extraOutputCount = extraOutputs;
            buffers.sideChain = sideChainGiven && sideChain.channelCount() > 0 ? sideChain.pointers() : nullptr;
            buffers.sideChainChannels = sideChainGiven ? static_cast<uint32_t>(sideChain.channelCount()) : 0;
            ProcessRecord record = BuildProcessRecord(buffers, product.auxInputCount(), product.auxInputsAsOneChannel());
            instance.call(CoreOpcode::Process, 0, &record);
        }
    });
    if (ranThrough) {
        active.active = 0;
        instance.call(CoreOpcode::SetActive, 0, &active);
    }
    return ranThrough;
}

}  // namespace

void ReportUnwrittenOutputs(const std::vector<bool>& written, size_t mainChannels, size_t mainSlots,
                            const std::string& check, Report& report)
{
    std::vector<std::string> unwrittenMain;
    for (size_t channel = 0; channel < std::min(mainChannels, mainSlots); ++channel)
        if (!written[channel])
            unwrittenMain.push_back("channel " + std::to_string(channel));
    if (!unwrittenMain.empty()) {
        std::string which;
        for (const std::string& channel : unwrittenMain)
            which += (which.empty() ? "" : ", ") + channel;
        report.fail(check, "the main output's " + which +
                               " was never written in blocks that play a note: write every channel of "
                               "ProcessRecord::channels in every block (the module clears them first, so "
                               "the host hears silence there)");
        return;
    }
    bool silent = false;
    for (size_t first = mainSlots; first + 1 < written.size(); first += 2) {
        const size_t index = (first - mainSlots) / 2;
        if (written[first] && written[first + 1])
            continue;
        silent = true;
        const std::string which = !written[first] && !written[first + 1] ? "" : (!written[first] ? " channel 0" : " channel 1");
        report.warn(check, AuxName(index) + which + " was never written in blocks that play a note, a silent output in "
                           "the musician's mixer: write extraOutputs[" + std::to_string(index) +
                           "][0] and [1] when they are not null, or declare one auxiliary output fewer (AuxOutputCount)");
    }
    if (!silent)
        report.pass(check, "every output written: the main output and " + std::to_string((written.size() - mainSlots) / 2) +
                               " auxiliary");
}

void CheckAbsentBuses(const CoreConnection& core, const CoreDescription& product, Report& report)
{
    if (product.isInstrument()) {
        const size_t extraOutputs = std::min<size_t>(product.auxOutputCount(), kMaxProcessBuses);
        for (size_t index = 0; index < extraOutputs; ++index) {
            const std::string check = "absent " + AuxName(index);
            if (PlaysWithout(core, product, index, true))
                report.pass(check, "null pointers left alone");
            else
                report.fail(check, "the core faulted on memory in a block whose " + AuxName(index) +
                                       " had null pointers, as a host passes a bus it deactivated: look at "
                                       "extraOutputs[" + std::to_string(index) + "][0] and [1] before writing there");
        }
    }
    if (product.auxInputCount() > 0) {
        const std::string check = "absent side-chain";
        if (PlaysWithout(core, product, std::nullopt, false))
            report.pass(check, "no auxiliary input read");
        else
            report.fail(check, "the core faulted on memory in a block without its side-chain, as a host passes one "
                               "whose bus is inactive: read auxInputs[i] only below auxInputCount and when it is not null");
    }
}

}  // namespace HostTool
