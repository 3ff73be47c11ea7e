// The effect's process path, its setup, latency and tail.
#include "component_process/effect_fixture.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Drives the component with hand-built blocks, setups and activations, then checks both what the
// host gets back and what the core was asked. Requests gather in a journal that RequestsToCore()
// and callCount() read, so looping tests that count them clear it for each case. setAnswer() and
// setRecordBytes() script the core's replies beforehand. Process records carry pointers rather
// than samples, so a test must read them while that case's block is alive and before another
// process() call.
ProcessRecord LastProcessRecord()
{
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::Process);
    // With no request recorded the result is a value-initialised record, because back() on an
    // empty vector is undefined.
    return calls.empty() ? ProcessRecord{} : calls.back().recordAs<ProcessRecord>();
}

// The core works in the host's output buffers, so the input has to be there before it is called.
// Separate buffers prove the copy, and shared ones prove that the audio survives when source and
// destination are the same memory.
TEST_F(EffectProcess, MainInputsReachTheHostsOutputBuffersWhichTheCoreGets)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        Core().clearJournal();
        AudioBlock block(16);
        block.addInput(2);
        block.addOutput(2);
        if (inPlace)
            block.shareInputWithOutput(0);
        // Copied before the call, because in place the output is written over the very samples it
        // is compared with.
        const std::vector<float> left = block.inputCopy(0, 0);
        const std::vector<float> right = block.inputCopy(0, 1);

        EXPECT_EQ(component_->process(block.data()), kResultOk);

        EXPECT_EQ(block.outputCopy(0, 0), left);
        EXPECT_EQ(block.outputCopy(0, 1), right);
        EXPECT_EQ(block.inputCopy(0, 0), left);
        ASSERT_EQ(Core().callCount(CoreOpcode::Process), 1);
        const ProcessRecord record = LastProcessRecord();
        EXPECT_EQ(record.frameCount, 16);
        // Compares the pointer arrays themselves, not the samples: the core gets the host's own
        // array, with no buffer of the component in between.
        EXPECT_EQ(record.channels, block.outputPointers(0));
        // The record points at the component's one transport, so the core reads the same object
        // that transport() returns here.
        EXPECT_EQ(record.transport, &component_->transport());
    }
}

// Such a block is a success, not an error. Parameters and transport have to be handled before the
// component decides that there is no audio to pass on, otherwise changes a host sends in an empty
// block would be lost.
TEST_F(EffectProcess, BlocksWithNothingToProcessApplyParametersAndTransportButSkipTheCore)
{
    enum class Shape { NoSamples, NoOutputs, NoInputs };
    for (const Shape shape : {Shape::NoSamples, Shape::NoOutputs, Shape::NoInputs}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Core().clearJournal();
        AudioBlock block(shape == Shape::NoSamples ? 0 : 8);
        if (shape != Shape::NoInputs)
            block.addInput(2);
        if (shape != Shape::NoOutputs)
            block.addOutput(2);
        HostParameterChanges changes;
        changes.add(0, {{0, 0.5}});
        ProcessContext context{};
        context.state = ProcessContext::kTempoValid | ProcessContext::kPlaying;
        // Each shape gets its own tempo, 133, 134 or 135, so a value left from the previous round
        // cannot pass for a fresh one.
        context.tempo = 133.0 + static_cast<int>(shape);
        context.projectTimeSamples = 4410;
        ProcessData& data = block.data();
        data.inputParameterChanges = &changes;
        data.processContext = &context;

        EXPECT_EQ(component_->process(data), kResultOk);

        // One queue with one point makes exactly one request, so a second application of the same
        // change would show here.
        EXPECT_EQ(RequestsToCore(CoreOpcode::SetParameterValue).size(), 1u);
        EXPECT_EQ(component_->transport().tempo, context.tempo);
        // The state sets no flag for the sample position, yet it is taken: this field counts as
        // valid in every context.
        EXPECT_EQ(component_->transport().projectTimeSamples, 4410.0);
        EXPECT_EQ(Core().callCount(CoreOpcode::Process), 0);
        EXPECT_EQ(Core().callCount(CoreOpcode::HostMidiEvents), 0);
    }
}

// Unlike a block with nothing to process, one whose buses do not fit the format is answered with
// kResultFalse. The parameters are applied before the buses are judged, so a refused block still
// leaves the core with the host's current values.
TEST_F(EffectProcess, MalformedBlocksFailWithoutReachingTheCoreAfterTheirParametersApply)
{
    struct Case {
        const char* name;
        int32 inputChannels;
        int32 outputChannels;
        // False takes the channel pointer array away from that direction's bus 0.
        bool inputArray;
        bool outputArray;
    };
    const Case cases[] = {
        {"no input channel array", 2, 2, false, true},
        {"no output channel array", 2, 2, true, false},
        // A mono input feeds both channels of a stereo format (see the layout matrix).
        {"input without channels", 0, 2, true, true},
        {"mono output on a stereo format", 2, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core().clearJournal();
        AudioBlock block(8);
        block.addInput(c.inputChannels);
        block.addOutput(c.outputChannels);
        // The first argument picks the direction: true for the input bus, false for the output
        // bus.
        if (!c.inputArray)
            block.removeChannelArray(true, 0);
        if (!c.outputArray)
            block.removeChannelArray(false, 0);
        HostParameterChanges changes;
        changes.add(1, {{0, 1.0}});
        ProcessData& data = block.data();
        data.inputParameterChanges = &changes;

        EXPECT_EQ(component_->process(data), kResultFalse);

        // The count proves that the change went through although the call as a whole failed.
        EXPECT_EQ(RequestsToCore(CoreOpcode::SetParameterValue).size(), 1u);
        EXPECT_EQ(Core().callCount(CoreOpcode::Process), 0);
    }
}

// The host set up 32-bit processing (the only size offered) and then passes 64-bit buffers: read
// as floats they would be noise to the core, and written as floats garbage to the host.
TEST_F(EffectProcess, ABlockOfAnotherSampleSizeThanSetUpIsRefusedWithNothingWrittenNorSent)
{
    constexpr int32 kSamples = 16;
    // Every channel has a value of its own, so a copy from input to output or a cleared output
    // would be noticed. The values are exact in binary, which makes plain comparison sound.
    std::vector<double> left(kSamples, 0.25);
    std::vector<double> right(kSamples, -0.5);
    std::vector<double> outLeft(kSamples, 0.125);
    std::vector<double> outRight(kSamples, 0.75);
    double* inputChannels[] = {left.data(), right.data()};
    double* outputChannels[] = {outLeft.data(), outRight.data()};
    AudioBusBuffers input{};
    input.numChannels = 2;
    // In the SDK this pointer shares a union with channelBuffers32, so code that ignored
    // symbolicSampleSize would find a non-null array and take the doubles for floats.
    input.channelBuffers64 = inputChannels;
    AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers64 = outputChannels;
    HostParameterChanges changes;
    // The change, the note and the tempo are bait: a block of the wrong sample size is refused
    // before any of them is looked at, whereas a malformed 32-bit block still applies its
    // parameters.
    changes.add(0, {{0, 0.5}});
    HostEventList events;
    events.add(NoteOn(0, 60, 1.0f, 0));
    ProcessContext context{};
    context.state = ProcessContext::kTempoValid;
    context.tempo = 177.0;
    ProcessData data{};
    data.symbolicSampleSize = kSample64;
    data.numSamples = kSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;
    data.processContext = &context;
    // Taken from the component rather than assumed, so the check holds whatever tempo the
    // transport starts with.
    const double tempoBefore = component_->transport().tempo;

    EXPECT_EQ(component_->process(data), kResultFalse);

    // Without an opcode the query covers all requests, so it rules out the parameter change and
    // the note as well as the audio.
    EXPECT_TRUE(RequestsToCore().empty());
    EXPECT_EQ(outLeft, std::vector<double>(kSamples, 0.125));
    EXPECT_EQ(outRight, std::vector<double>(kSamples, 0.75));
    EXPECT_EQ(left, std::vector<double>(kSamples, 0.25));
    EXPECT_EQ(component_->transport().tempo, tempoBefore);

    // A 32-bit block right after is processed as ever.
    AudioBlock block(kSamples);
    block.addInput(2);
    block.addOutput(2);
    EXPECT_EQ(component_->process(block.data()), kResultOk);
    // The journal was not cleared in between, so the single call is that of the 32-bit block.
    EXPECT_EQ(Core().callCount(CoreOpcode::Process), 1);
}

// Queue values are normalised and the core wants plain ones. Parameter 0 spans 0 to 10, so its
// last point 0.8 becomes 8; parameter 1 spans -1 to 1, so 0.25 becomes -1 + 0.25 * 2 = -0.5.
TEST_F(EffectProcess, EachParameterQueueGivesTheCoreItsLastPointAsAPlainValue)
{
    AudioBlock block(8);
    block.addInput(2);
    block.addOutput(2);
    HostParameterChanges changes;
    // Offset 100 lies past the 8 samples of this block and still wins: the last point counts,
    // wherever it is placed.
    changes.add(0, {{0, 0.2}, {100, 0.8}});
    changes.add(1, {});           // no points: nothing to apply
    changes.add(1000, {{0, 1.0}});  // no such parameter
    // A second queue for parameter 1, after an empty one, shows that the empty queue does not use
    // up the parameter's turn.
    changes.add(1, {{5, 0.25}});
    ProcessData& data = block.data();
    data.inputParameterChanges = &changes;

    ASSERT_EQ(component_->process(data), kResultOk);

    const std::vector<TestCoreCall> sets = RequestsToCore(CoreOpcode::SetParameterValue);
    // Four queues leave two requests. The size is asserted because the next lines index the
    // vector.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].recordAs<ParameterValueRecord>().index, 0);
    EXPECT_FLOAT_EQ(sets[0].recordAs<ParameterValueRecord>().value, 8.0f);
    EXPECT_EQ(sets[1].recordAs<ParameterValueRecord>().index, 1);
    EXPECT_FLOAT_EQ(sets[1].recordAs<ParameterValueRecord>().value, -0.5f);
}

// The first context marks every field that is checked, the second almost none, so whatever still
// shows the first values was kept on purpose.
TEST_F(EffectProcess, TransportTakesOnlyWhatTheHostMarksValidAndKeepsTheRest)
{
    AudioBlock block(8);
    block.addInput(2);
    block.addOutput(2);
    ProcessContext first{};
    first.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                  ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
    first.tempo = 120.0;
    first.timeSigNumerator = 3;
    first.timeSigDenominator = 4;
    first.projectTimeSamples = 48000;
    first.projectTimeMusic = 8.5;
    first.barPositionMusic = 6.0;
    ProcessData& data = block.data();
    data.processContext = &first;
    ASSERT_EQ(component_->process(data), kResultOk);

    // A reference, so the checks after the second block see the updated transport without fetching
    // it again.
    const TransportRecord& transport = component_->transport();
    EXPECT_EQ(transport.tempo, 120.0);
    EXPECT_EQ(transport.playState, kTransportPlaying);
    EXPECT_EQ(transport.timeSigNumerator, 3);
    EXPECT_EQ(transport.timeSigDenominator, 4);
    EXPECT_EQ(transport.projectTimeSamples, 48000.0);
    EXPECT_EQ(transport.samplePositionValid, 1);
    EXPECT_EQ(transport.projectTimeQuarters, 8.5);
    EXPECT_EQ(transport.barStartQuarters, 6.0);
    EXPECT_EQ(transport.musicalPositionWritten[0], 1);
    EXPECT_EQ(transport.musicalPositionWritten[1], 1);

    // Music time without bar position, no tempo, no signature: only position and play state move.
    ProcessContext second{};
    // Leaving out kPlaying is itself information and means stopped. The unmarked fields differ
    // from the first context, so taking one by mistake would show.
    second.state = ProcessContext::kProjectTimeMusicValid;
    second.tempo = 90.0;
    second.timeSigNumerator = 7;
    second.timeSigDenominator = 8;
    second.projectTimeSamples = 96000;
    second.projectTimeMusic = 20.0;
    second.barPositionMusic = 18.0;
    data.processContext = &second;
    ASSERT_EQ(component_->process(data), kResultOk);

    EXPECT_EQ(transport.tempo, 120.0);
    EXPECT_EQ(transport.playState, kTransportStopped);
    EXPECT_EQ(transport.timeSigNumerator, 3);
    EXPECT_EQ(transport.timeSigDenominator, 4);
    // Moves from 48000 to 96000 although no flag covers it.
    EXPECT_EQ(transport.projectTimeSamples, 96000.0);
    // The music time was marked valid and is still not taken, because quarter position and bar
    // start are only accepted together. Taking 20.0 alone would leave it beside the old bar start
    // of 6.0.
    EXPECT_EQ(transport.projectTimeQuarters, 8.5);
    EXPECT_EQ(transport.barStartQuarters, 6.0);
}

// The second input bus is the side-chain. A stereo one is averaged into a buffer of the component,
// since mixing in place would change audio that belongs to the host.
TEST_F(EffectProcess, SideChainCoreSeesTheMonoMixWhileTheHostsBufferStaysAsItWas)
{
    AudioBlock block(kMaxBlock);
    block.addInput(2);
    block.addInput(2);
    block.addOutput(2);
    const std::vector<float> sideLeft = block.inputCopy(1, 0);
    const std::vector<float> sideRight = block.inputCopy(1, 1);

    ASSERT_EQ(component_->process(block.data()), kResultOk);

    EXPECT_EQ(block.inputCopy(1, 0), sideLeft);
    EXPECT_EQ(block.inputCopy(1, 1), sideRight);
    const ProcessRecord record = LastProcessRecord();
    ASSERT_EQ(record.auxInputCount, 1);
    // The core is told of one channel, although the array it gets has a second entry, checked
    // below.
    EXPECT_EQ(record.auxInputChannels[0], 1);
    float** coreSideChain = record.auxInputs[0];
    ASSERT_NE(coreSideChain, nullptr);
    // The pointer array must be another one than the host's, as its first entry now leads to the
    // mix.
    EXPECT_NE(coreSideChain, block.inputPointers(1));
    // Only the first entry is replaced; the second still leads to the host's right channel.
    EXPECT_EQ(coreSideChain[1], block.input(1, 1));
    // Each mixed sample is half the sum, so 0.5 and 0.25 give 0.375.
    for (size_t i = 0; i < sideLeft.size(); ++i)
        ASSERT_FLOAT_EQ(coreSideChain[0][i], (sideLeft[i] + sideRight[i]) * 0.5f) << "sample " << i;
}

// A single channel needs no mixing, so the core reads the host's samples directly, even when the
// block is cut into slices.
TEST_F(EffectProcess, SideChainsThatCannotBeMixedReachTheCoreAsTheHostGaveThem)
{
    struct Case {
        const char* name;
        int32 samples;
        int32 sideChannels;
    };
    const Case cases[] = {
        {"one channel", 16, 1},
        {"one channel, block longer than set up", kMaxBlock + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core().clearJournal();
        AudioBlock block(c.samples);
        block.addInput(2);
        block.addInput(c.sideChannels);
        block.addOutput(2);
        const std::vector<float> sideLeft = block.inputCopy(1, 0);

        ASSERT_EQ(component_->process(block.data()), kResultOk);

        // The later slice of a long block gets the host's channel further on.
        const ProcessRecord record = LastProcessRecord();
        ASSERT_NE(record.auxInputs[0], nullptr);
        EXPECT_EQ(record.auxInputChannels[0], 1);
        // The last slice starts where the earlier ones end. With 16 samples the offset is 16 - 16
        // = 0; with kMaxBlock + 1 the last slice holds one frame, so the offset is kMaxBlock.
        EXPECT_EQ(record.auxInputs[0][0], block.input(1, 0) + (c.samples - record.frameCount));
        EXPECT_EQ(block.inputCopy(1, 0), sideLeft);
    }
}

// A block reaches the core in slices of the maximum announced at setup, the SDK's 1024 samples
// when the host announced none, never in one-sample slices; each slice's side-chain is mixed in
// the component's own buffer and the host's stays as it was.
TEST_F(EffectProcess, BlocksReachTheCoreInSlicesOfTheAnnouncedMaximumWithTheirSideChainMixed)
{
    struct Case {
        const char* what;
        int32 announced;
        int32 samples;
        std::vector<int32_t> slices;
    };
    // With kMaxBlock at 64 the first case is 131 samples, cut into 64, 64 and a remainder of 3.
    // For 0 and -1 the 1024 samples must arrive whole, which also shows that the mix buffer has
    // room for them.
    const Case cases[] = {
        {"longer than announced", kMaxBlock, 2 * kMaxBlock + 3, {kMaxBlock, kMaxBlock, 3}},
        {"no maximum announced", 0, 1024, {1024}},
        {"a negative maximum announced", -1, 1024, {1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessSetup setup{kRealtime, kSample32, c.announced, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        AudioBlock block(c.samples);
        block.addInput(2);
        block.addInput(2);
        block.addOutput(2);
        const std::vector<float> sideLeft = block.inputCopy(1, 0);
        const std::vector<float> sideRight = block.inputCopy(1, 1);
        // Cleared after the setup and before the block, so that the journal holds this block's
        // slices alone.
        Core().clearJournal();

        ASSERT_EQ(component_->process(block.data()), kResultOk);

        const std::vector<TestCoreCall> blocks = RequestsToCore(CoreOpcode::Process);
        std::vector<int32_t> slices;
        for (const TestCoreCall& call : blocks)
            slices.push_back(call.recordAs<ProcessRecord>().frameCount);
        // Asserted, not just expected: equal lists also guarantee that back() below has an
        // element.
        ASSERT_EQ(slices, c.slices);
        // Only the last slice's mix is compared, because no later slice can have written over the
        // samples its record points to.
        const ProcessRecord last = blocks.back().recordAs<ProcessRecord>();
        ASSERT_EQ(last.auxInputChannels[0], 1);
        // Turns a frame of the slice into one of the block: 131 - 3 = 128, so the slice's frame 0
        // is compared with host frame 128.
        const size_t lastStart = static_cast<size_t>(c.samples - last.frameCount);
        for (size_t i = 0; i < static_cast<size_t>(last.frameCount); ++i) {
            const size_t frame = lastStart + i;
            ASSERT_FLOAT_EQ(last.auxInputs[0][0][i], (sideLeft[frame] + sideRight[frame]) * 0.5f) << "frame " << frame;
        }
        EXPECT_EQ(block.inputCopy(1, 0), sideLeft);
        EXPECT_EQ(block.inputCopy(1, 1), sideRight);
    }
}

// The component remembers whether it is active and passes on changes only, but a repeated
// activation still asks for the latency: two calls make one SetActive and two GetLatency requests.
TEST_F(EffectProcess, ActivationIsSentOnceEachWayWhileEveryActivationAsksTheLatency)
{
    const int32_t latency = 77;
    Core().setRecordBytes(CoreOpcode::GetLatency, 0, &latency, sizeof latency);
    EXPECT_EQ(component_->setActive(true), kResultOk);
    EXPECT_EQ(component_->setActive(true), kResultOk);

    EXPECT_EQ(component_->getLatencySamples(), 77u);
    const std::vector<TestCoreCall> asked = RequestsToCore(CoreOpcode::GetLatency);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].arg, 0u);
    std::vector<TestCoreCall> activations = RequestsToCore(CoreOpcode::SetActive);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].recordAs<ActiveRecord>().active, 1);

    // Starts the count afresh, so that the deactivation is not mixed up with the activation above.
    Core().clearJournal();
    EXPECT_EQ(component_->setActive(false), kResultOk);
    EXPECT_EQ(component_->setActive(false), kResultOk);
    activations = RequestsToCore(CoreOpcode::SetActive);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].recordAs<ActiveRecord>().active, 0);
    EXPECT_EQ(Core().callCount(CoreOpcode::GetLatency), 0);

    // A non-zero answer means the record is not used: the latency drops to 0 instead of keeping
    // the earlier 77.
    Core().setAnswer(CoreOpcode::GetLatency, 1);
    component_->setActive(true);
    EXPECT_EQ(component_->getLatencySamples(), 0u);
    // Puts the answer back so that the failure does not stay scripted in the core.
    Core().setAnswer(CoreOpcode::GetLatency, 0);
}

// The component compares the rate with the one it has. Mode and block size may change without a
// word to the core, while a new rate is sent along with the channel format and makes the latency
// worth asking again.
TEST_F(EffectProcess, OnlyANewSampleRateReachesTheCoreAndRefreshesTheLatency)
{
    const int32_t latency = 256;
    Core().setRecordBytes(CoreOpcode::GetLatency, 0, &latency, sizeof latency);
    // The rate equals the one already set up, so a different maximum block size alone causes no
    // request.
    ProcessSetup sameRate{kRealtime, kSample32, 128, 44100.0};
    EXPECT_EQ(component_->setupProcessing(sameRate), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::SetSampleRateAndFormat), 0);
    EXPECT_EQ(Core().callCount(CoreOpcode::GetLatency), 0);

    ProcessSetup newRate{kOffline, kSample32, 256, 48000.0};
    EXPECT_EQ(component_->setupProcessing(newRate), kResultOk);
    const std::vector<TestCoreCall> told = RequestsToCore(CoreOpcode::SetSampleRateAndFormat);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].recordAs<SampleRateAndFormatRecord>().sampleRate, 48000.0f);
    EXPECT_EQ(told[0].recordAs<SampleRateAndFormatRecord>().channelFormat, component_->channelFormat());
    // Asked by the setup itself; no activation took place in this test.
    EXPECT_EQ(Core().callCount(CoreOpcode::GetLatency), 1);
    EXPECT_EQ(component_->getLatencySamples(), 256u);
    EXPECT_EQ(component_->sampleRate(), 48000.0f);

    // Refused for its sample size alone, as the rate is the current one. It agrees with
    // canProcessSampleSize() below, which offers 32 bits only.
    ProcessSetup doubles{kRealtime, kSample64, 512, 48000.0};
    EXPECT_EQ(component_->setupProcessing(doubles), kResultFalse);
    EXPECT_EQ(component_->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(component_->canProcessSampleSize(kSample32), kResultTrue);
}

// The core's -1 is an infinite tail; other negative answers would read as hours of tail.
TEST_F(EffectProcess, TailAnswersReachTheHostAsItReadsThem)
{
    // The host's value is unsigned: -1 maps to all bits set, the SDK's infinite tail, while -2 and
    // INT32_MIN become 0. From 0 up to INT32_MAX the number passes unchanged.
    const struct {
        int32_t core;
        uint32 host;
    } cases[] = {{-1, 0xFFFFFFFFu}, {-2, 0}, {INT32_MIN, 0}, {0, 0}, {44100, 44100}, {INT32_MAX, 0x7FFFFFFFu}};
    for (const auto& c : cases) {
        Core().setRecordBytes(CoreOpcode::GetTailLength, 0, &c.core, sizeof c.core);
        EXPECT_EQ(component_->getTailSamples(), c.host) << c.core;
    }
}

// Nothing is cached, so a core whose tail changes is heard at the next query. Two calls therefore
// make two requests even though the answer is the same.
TEST_F(EffectProcess, TailIsAskedOfTheCoreEveryTime)
{
    const int32_t tail = 300;
    Core().setRecordBytes(CoreOpcode::GetTailLength, 0, &tail, sizeof tail);
    EXPECT_EQ(component_->getTailSamples(), 300u);
    EXPECT_EQ(component_->getTailSamples(), 300u);
    EXPECT_EQ(Core().callCount(CoreOpcode::GetTailLength), 2);
    // The scripted 300 is still in place, but a non-zero answer makes the tail 0.
    Core().setAnswer(CoreOpcode::GetTailLength, 1);
    EXPECT_EQ(component_->getTailSamples(), 0u);
    Core().setAnswer(CoreOpcode::GetTailLength, 0);
    // No flags set: the component demands no particular context field from the host.
    EXPECT_EQ(component_->getProcessContextRequirements(), 0u);
}

}  // namespace
