/*
 * Drives a hosted plug-in through the calls a VST 3 host makes and records gtest failures where
 * the answers do not fit together. Layout requests compare the buses and the channel format the
 * core was told before and after the call. Processing runs a planned series of blocks between
 * activation and deactivation, with fresh buffers, parameter changes and a process context for
 * each block. Layouts have to be requested before processing, because the buffers are sized from
 * the buses as they are then.
 */
#include "host_session.h"

#include <algorithm>

#include "host_block.h"
#include "process_support/host_process_data.h"
#include "speaker_layouts.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {

tresult RequestArrangements(HostedPlugin& plugin, std::vector<SpeakerArrangement> inputs,
                            std::vector<SpeakerArrangement> outputs)
{
    // The state is taken before the call, since a refusal can only be judged against what was
    // there. Reading the told format also uses up the requests journalled so far, so the later
    // reading picks up what this call caused.
    const std::vector<BusState> inputsBefore = plugin.audioBuses(kInput);
    const std::vector<BusState> outputsBefore = plugin.audioBuses(kOutput);
    const std::optional<int32_t> formatBefore = plugin.toldChannelFormat();

    // An empty list goes in as a null pointer with count 0.
    const tresult result = plugin.processor->setBusArrangements(
        inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
        outputs.empty() ? nullptr : outputs.data(), static_cast<int32>(outputs.size()));
    const std::vector<BusState> inputsAfter = plugin.audioBuses(kInput);
    const std::vector<BusState> outputsAfter = plugin.audioBuses(kOutput);
    if (result != kResultOk) {
        // VST 3 lets a plug-in refuse; the host then reads back what it kept, and plays that.
        EXPECT_EQ(inputsAfter, inputsBefore) << "a refused request changed the inputs to " << Describe(inputsAfter)
                                             << " from " << Describe(inputsBefore);
        EXPECT_EQ(outputsAfter, outputsBefore) << "a refused request changed the outputs to " << Describe(outputsAfter)
                                               << " from " << Describe(outputsBefore);
        EXPECT_EQ(plugin.toldChannelFormat(), formatBefore) << "a refused request reached the core";
    } else {
        // An accepted request is what the buses hold, bus for bus.
        for (size_t i = 0; i < std::min(inputs.size(), inputsAfter.size()); ++i)
            EXPECT_EQ(inputsAfter[i].arrangement, inputs[i]) << "input " << i << " after an accepted request";
        // Only buses present on both sides are compared, so a request with fewer arrangements than
        // buses is checked for the ones it names.
        for (size_t i = 0; i < std::min(outputs.size(), outputsAfter.size()); ++i)
            EXPECT_EQ(outputsAfter[i].arrangement, outputs[i]) << "output " << i << " after an accepted request";
    }
    // These two hold whether the request was accepted or refused.
    EXPECT_TRUE(plugin.arrangementsAgreeWithBusInfo());
    EXPECT_TRUE(plugin.coreAgreesWithBuses());
    return result;
}

void RequestOnEveryBus(HostedPlugin& plugin, const ArrangementPair& pair)
{
    const int32 inputs = plugin.component->getBusCount(kAudio, kInput);
    const int32 outputs = plugin.component->getBusCount(kAudio, kOutput);
    // The answer is not used, since a refusal is allowed and RequestArrangements has already
    // checked either outcome. A mono and stereo pair asks for mono on each input bus and stereo on
    // each output bus.
    RequestArrangements(plugin, std::vector<SpeakerArrangement>(static_cast<size_t>(inputs), pair.first),
                        std::vector<SpeakerArrangement>(static_cast<size_t>(outputs), pair.second));
    // The validator then activates the extra buses; the main ones it activated before.
    for (int32 i = 1; i < inputs; ++i)
        plugin.component->activateBus(kAudio, kInput, i, true);
    for (int32 i = 1; i < outputs; ++i)
        plugin.component->activateBus(kAudio, kOutput, i, true);
}

void ProcessAsPlanned(HostedPlugin& plugin, const BlockPlan& plan)
{
    // The ASSERT macros below return from this function on failure, so it must stay void, and the
    // caller goes on after it.
    ProcessSetup setup{kRealtime, kSample32, plan.maxSamplesPerBlock, plan.sampleRate};
    ASSERT_EQ(plugin.processor->setupProcessing(setup), kResultOk);
    EXPECT_TRUE(plugin.coreAgreesWithBuses());
    // The plan needs at least one block, because the result of max_element is dereferenced.
    const int32_t longest = *std::max_element(plan.blocks.begin(), plan.blocks.end());
    // Buffers are sized by the longest block rather than by maxSamplesPerBlock, and hold at least
    // one sample even if the blocks are all of length 0.
    HostBlock block(*plugin.component, std::max(longest, 1));
    if (plan.nonMainBusesDisabled)
        for (BusDirection direction : {kInput, kOutput})
            for (int32 bus = 1; bus < plugin.component->getBusCount(kAudio, direction); ++bus)
                block.disable(direction, static_cast<size_t>(bus));

    // Stays empty when the plan asks for no automation or there is no controller with a readable
    // first parameter; the blocks then run without changes.
    std::optional<ParamID> automated;
    ParameterInfo info{};
    if (plan.automationEvery > 0 && plugin.controller && plugin.controller->getParameterCount() > 0 &&
        plugin.controller->getParameterInfo(0, info) == kResultOk)
        automated = info.id;

    ASSERT_EQ(plugin.component->setActive(true), kResultOk);
    plugin.processor->setProcessing(true);  // hosts go on whatever it answers
    int32_t position = 0;
    for (int32_t frames : plan.blocks) {
        SCOPED_TRACE(testing::Message() << "block of " << frames << " frames at " << plan.sampleRate << " Hz");
        ProcessData& data = block.prepare(frames);
        HostParameterChanges changes;
        if (automated) {
            std::vector<HostParamQueue::Point> points;
            // Values climb in steps of 0.1 from 0.0 to 0.9 and start over, carried across blocks
            // by position. With a change every 32 samples, the second block of 64 starts at
            // position 64 and gets 0.2 at offset 0 and 0.3 at offset 32.
            for (int32_t offset = 0; offset < frames; offset += plan.automationEvery)
                points.emplace_back(offset, ((position + offset) / plan.automationEvery % 10) / 10.0);
            changes.add(*automated, points);
            data.inputParameterChanges = &changes;
        }
        // One bit per channel: two channels give (1 << 2) - 1 = 3, and a disabled bus with none
        // gives 0. This has to follow prepare, which clears the flags.
        if (plan.silenceFlags)
            for (int32 bus = 0; bus < data.numInputs; ++bus)
                data.inputs[bus].silenceFlags = (uint64(1) << data.inputs[bus].numChannels) - 1;
        ProcessContext context{};
        // Only the tempo is marked valid; the sample position needs no flag of its own in VST 3.
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
        context.sampleRate = plan.sampleRate;
        context.tempo = 120.0;
        context.projectTimeSamples = position;
        data.processContext = &context;
        EXPECT_EQ(plugin.processor->process(data), kResultOk);
        EXPECT_EQ(block.unwrittenOutputs(), std::vector<std::string>{}) << "outputs left as the host's buffers held them";
        // The ProcessData outlives this pass of the loop, while the changes and the context do
        // not, so their addresses are taken out again.
        data.inputParameterChanges = nullptr;
        data.processContext = nullptr;
        position += frames;
    }
    // Processing stops before deactivation, the reverse of the start.
    plugin.processor->setProcessing(false);
    EXPECT_EQ(plugin.component->setActive(false), kResultOk);
}

void ToggleEveryBus(HostedPlugin& plugin)
{
    // Event buses and the main buses are included, and each bus ends inactive, so a caller that
    // wants to process has to activate its buses again.
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection direction : {kInput, kOutput})
            for (int32 i = 0; i < plugin.component->getBusCount(type, direction); ++i) {
                EXPECT_EQ(plugin.component->activateBus(type, direction, i, true), kResultOk);
                EXPECT_EQ(plugin.component->activateBus(type, direction, i, false), kResultOk);
            }
}

}  // namespace Conformance
