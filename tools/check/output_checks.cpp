/*
 * Runs a core on blocks whose buses are given as hosts may give them, and reports what it does
 * with them. BusCases lists the variations that fit the product; CheckBusCase plays one of them on
 * an instance of its own and looks at the buffers afterwards. CheckMovingBuffers gives each block
 * new memory and makes the previous block's unreadable. ReportUnwrittenOutputs runs no core: it
 * turns flags its caller has gathered into report lines. The checks that run a core call NoteCheck
 * first, with advice that fits a crash.
 */
#include "output_checks.h"

#include <algorithm>
#include <deque>
#include <string>

#include "check_progress.h"
#include "hook/process_record_builder.h"
#include "qvcore/process_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr float kProbeRate = 48000.0f;
constexpr int32_t kProbeFrames = 256;
// Two blocks reach both kinds of ProbeMidi: the notes in block 0, the controller in block 1.
constexpr int kProbeBlocks = 2;
constexpr int kMovingBlocks = 4;

// Counts from 1 for the reader, so index 0 reads as auxiliary output 1 ("Aux 1"), while the advice
// texts keep the index from 0 that extraOutputs takes in code.
std::string AuxName(size_t index) { return "auxiliary output " + std::to_string(index + 1) + " (\"Aux " + std::to_string(index + 1) + "\")"; }

// The usual notes on, then a controller.
std::vector<uint32_t> ProbeMidi(int block) { return block == 0 ? MidiForBlock(1) : std::vector<uint32_t>{0xB0014000u}; }

}  // namespace

// written must hold at least mainSlots entries, then two per auxiliary output. A silent main
// channel is a failure and ends the report; a silent auxiliary output is only a warning, one line
// for each output concerned.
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
                               "ProcessRecord::channels in every block that sounds (the module clears them first, "
                               "so the host hears silence there)");
        return;
    }
    bool silent = false;
    // Steps through the pairs behind the main slots: with mainSlots 2 and six entries, first is 2
    // and then 4, giving auxiliary index 0 and 1.
    for (size_t first = mainSlots; first + 1 < written.size(); first += 2) {
        const size_t index = (first - mainSlots) / 2;
        if (written[first] && written[first + 1])
            continue;
        silent = true;
        // Names a channel only when the other one of the pair was written; with both silent the
        // line speaks of the whole output.
        const std::string which = !written[first] && !written[first + 1] ? "" : (!written[first] ? " channel 0" : " channel 1");
        report.warn(check, AuxName(index) + which + " was never written in blocks that play a note, a silent output in "
                           "the musician's mixer: write extraOutputs[" + std::to_string(index) +
                           "][0] and [1] when they are not null, or declare one auxiliary output fewer (AuxOutputCount)");
    }
    // The single pass line appears only when no warning was given. Six entries with mainSlots 2
    // report (6 - 2) / 2 = 2 auxiliary outputs.
    if (!silent)
        report.pass(check, "every output written: the main output and " + std::to_string((written.size() - mainSlots) / 2) +
                               " auxiliary");
}

std::vector<BusCase> BusCases(const CoreDescription& product)
{
    std::vector<BusCase> cases;
    // Auxiliary slots follow the main ones, so output index 1 behind two main slots is slots 4 and
    // 5. The lambdas below capture this by value, as they are called after this function has
    // returned.
    const size_t mainSlots = MainChannelSlots(product.isInstrument(), product.defaultChannelFormat());
    if (product.isInstrument()) {
        const size_t extraOutputs = std::min<size_t>(product.auxOutputCount(), kMaxProcessBuses);
        for (size_t index = 0; index < extraOutputs; ++index)
            cases.push_back({"absent " + AuxName(index), "null pointers left alone",
                             "the block's " + AuxName(index) + " had null pointers, as a host passes a bus it "
                             "deactivated: look at extraOutputs[" + std::to_string(index) + "][0] and [1] before "
                             "writing there",
                             [=](BlockChannels& block) { block.channels.leaveOut(mainSlots + 2 * index, 2); }});
    }
    // From here on the cases concern inputs, for instruments and effects alike. A product without
    // auxiliary inputs ends with what was collected above.
    const size_t buses = std::min<size_t>(product.auxInputCount(), kMaxProcessBuses);
    if (buses == 0)
        return cases;
    // leaveOut does nothing here: the closing false sets sideChainGiven, and CheckBusCase then
    // tells process() that there is no side-chain at all.
    cases.push_back({"absent side-chain", "no auxiliary input read",
                     "the block had no side-chain (auxInputCount 0), as a host passes one whose bus is inactive: "
                     "read auxInputs[i] only below auxInputCount and when it is not null",
                     [](BlockChannels&) {}, false});
    // Unlike the case above, the buses are still counted and only their pointers are missing, so a
    // core that tests nothing but auxInputCount is caught here.
    cases.push_back({"absent side-chain (null pointers)", "null pointers left alone",
                     "the block had every side-chain bus counted and its pointers null, as JUCE-based hosts pass a "
                     "disabled bus: read auxInputs[i] only when it is not null, and only auxInputChannels[i] channels",
                     [](BlockChannels& block) { block.sideChain.leaveOut(0, block.sideChain.channelCount()); }});
    // With a single bus this would repeat the case before, so it takes two or more. The bus is
    // named from 1 and indexed from 0.
    if (buses > 1)
        for (size_t bus = 0; bus < buses; ++bus)
            cases.push_back({"absent side-chain bus " + std::to_string(bus + 1), "the other buses read, this one left alone",
                             "the block had side-chain bus " + std::to_string(bus + 1) + " without buffers and the "
                             "others with them: look at auxInputs[" + std::to_string(bus) + "] before reading it",
                             [=](BlockChannels& block) { block.sideChain.leaveOut(kAuxiliaryInputChannels * bus, 2); }});
    // The buffers stay complete; only the count is lowered, through the closing 1, which
    // CheckBusCase takes as an upper limit.
    cases.push_back({"mono side-chain", "one channel read",
                     "the host's side-chain was mono, which the module passes as a one-pointer array with "
                     "auxInputChannels 1: read only auxInputChannels[i] channels of auxInputs[i]",
                     [](BlockChannels&) {}, true, 1});
    return cases;
}

void CheckBusCase(const CoreConnection& core, const CoreDescription& product, const BusCase& busCase, Report& report)
{
    // Noted before the instance is created, so that the advice is already in place if the core
    // crashes on its first call.
    NoteCheck(busCase.check, busCase.crashAdvice);
    const int32_t format = product.defaultChannelFormat();
    ActiveInstance instance(core, product, kProbeRate, format);
    std::string problem;
    // The instance lives through both blocks while the buffers are new for each. The first problem
    // ends the loop, so the report names one fault per case.
    for (int block = 0; block < kProbeBlocks && problem.empty(); ++block) {
        BlockChannels channels(product, format, kProbeFrames);
        channels.channels.fillSignal(static_cast<uint32_t>(block));
        channels.sideChain.fillSignal(static_cast<uint32_t>(block));
        // Comes after the signals are filled in, so the bus is taken out of a block that is
        // otherwise complete.
        busCase.leaveOut(channels);
        // sideChainChannels is UINT32_MAX unless a case lowers it, so the minimum gives the real
        // channel count, or 1 for the mono case.
        const uint32_t sideChainChannels =
            std::min<uint32_t>(busCase.sideChainChannels, static_cast<uint32_t>(channels.sideChain.channelCount()));
        const std::vector<uint32_t> words = ProbeMidi(block);
        instance.process(channels, kProbeFrames, sideChainChannels, !busCase.sideChainGiven, words,
                         std::vector<uint32_t>(words.size(), 0));
        // The guards come first: the samples are judged only when the buffers and their pointers
        // are still as they were handed over.
        if (!channels.channels.guardsIntact() || !channels.sideChain.guardsIntact())
            problem = "wrote outside its channel buffers or replaced a channel pointer";
        else if (!channels.channels.samplesFinite(kProbeFrames))
            problem = "left a sample that is not a finite number";
    }
    // Each problem text starts with a verb and lacks its subject; the case's advice follows it
    // after a colon.
    if (problem.empty())
        report.pass(busCase.check, busCase.passNote);
    else
        report.fail(busCase.check, problem + ": " + busCase.crashAdvice);
}

void CheckMovingBuffers(const CoreConnection& core, const CoreDescription& product, Report& report)
{
    const std::string check = "moving buffers";
    // No result is examined below. A core that holds on to an old pointer shows itself by crashing
    // on unreadable memory, and this text is what explains it.
    NoteCheck(check, "a block read or wrote a buffer or pointer array of an earlier block, which the host may have "
                     "freed: take every channel pointer from each block's record, never keep one for the next block");
    const int32_t format = product.defaultChannelFormat();
    ActiveInstance instance(core, product, kProbeRate, format);
    // Every block's memory stays reserved, unreadable once its block is over, so that no later
    // block's lands at its address.
    std::deque<BlockChannels> blocks;
    for (int block = 0; block < kMovingBlocks; ++block) {
        // Closed just before the next block is made: while block 2 runs, the memory of blocks 0
        // and 1 can no longer be read.
        if (!blocks.empty()) {
            blocks.back().channels.makeUnreadable();
            blocks.back().sideChain.makeUnreadable();
        }
        // Growing a deque at its end leaves the existing elements where they are, so earlier
        // blocks are neither moved nor copied.
        blocks.emplace_back(product, format, kProbeFrames);
        blocks.back().channels.fillSignal(static_cast<uint32_t>(block));
        blocks.back().sideChain.fillSignal(static_cast<uint32_t>(block));
        const std::vector<uint32_t> words = ProbeMidi(block);
        instance.process(blocks.back(), kProbeFrames, words, std::vector<uint32_t>(words.size(), 0));
    }
    // Reached only when the core came through all the blocks, which is the whole test.
    report.pass(check, std::to_string(kMovingBlocks) + " blocks, each with buffers of its own");
}

}  // namespace HostTool
