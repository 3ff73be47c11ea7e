// A 7.0 effect: the core gets the block's channels in its own order, in an array of the
// component's own; the host's array stays as it was, also when the core's call ends by an
// exception.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"
#include "process_support/recording_controller.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32_t kSurround70 = 9;
constexpr int32 kChannels = 7;

class SurroundProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setInt32(DescriptionField::Surround70Layout, 1);
        description.setInt32(DescriptionField::SurroundInEveryHost, 1);
        description.setInt32(DescriptionField::DefaultChannelFormat, kSurround70);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        ASSERT_EQ(component_->channelFormat(), kSurround70);
        controller_ = owned(new RecordingController);
        controller_->connectTo(*component_);
        // While the core processes, it reports a latency: the controller's restart then shows
        // the channel array as the core has it.
        const CoreChangedRecord latency{0};
        Core().addCallback(CoreOpcode::Process, HookOpcode::CoreChanged, kCoreChangedLatency, &latency,
                           sizeof latency, false);
    }

    IPtr<VST3Plugin> component_;
    IPtr<RecordingController> controller_;
};

std::vector<float*> Pointers(float** channels) { return std::vector<float*>(channels, channels + kChannels); }

TEST_F(SurroundProcess, TheCoreSeesItsChannelOrderAndTheHostKeepsItsOwn)
{
    AudioBlock block(8);
    block.addInput(kChannels);
    block.addOutput(kChannels);
    block.shareInputWithOutput(0);
    float** channels = block.outputPointers(0);
    const std::vector<float*> busOrder = Pointers(channels);
    std::vector<float*> hostsWhileTheCoreProcesses;
    controller_->onRestart([&] { hostsWhileTheCoreProcesses = Pointers(channels); });
    Core().clearJournal();

    ASSERT_EQ(component_->process(block.data()), kResultOk);

    // Bus order L R C Ls Rs Lc Rc; the core wants L R C Lc Rc Ls Rs.
    const std::vector<TestCoreCall> blocks = RequestsToCore(CoreOpcode::Process);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(Pointers(blocks.back().recordAs<ProcessRecord>().channels),
              (std::vector<float*>{busOrder[0], busOrder[1], busOrder[2], busOrder[5], busOrder[6], busOrder[3],
                                   busOrder[4]}));
    // The host's array is never written, not even while the core processes.
    EXPECT_EQ(hostsWhileTheCoreProcesses, busOrder);
    EXPECT_EQ(Pointers(channels), busOrder);
}

TEST_F(SurroundProcess, AHostExceptionDuringTheCoresCallStopsThereAndKeepsTheHostsOrder)
{
    AudioBlock block(8);
    block.addInput(kChannels);
    block.addOutput(kChannels);
    float** channels = block.outputPointers(0);
    const std::vector<float*> busOrder = Pointers(channels);
    controller_->onRestart([] { throw std::runtime_error("host failed"); });

    // The exception stops where the core called the hook, which declines the request: the block
    // is processed, and the order is the host's again.
    EXPECT_EQ(component_->process(block.data()), kResultOk);

    EXPECT_EQ(Pointers(channels), busOrder);
}

// Only a mono input feeds every channel; a narrower input of more channels leaves the rest
// silent, never copies of its last channel. An input channel the host passed without a buffer
// gives silence too, never the output's stale samples.
TEST_F(SurroundProcess, ANarrowerInputFeedsTheChannelsItHas)
{
    struct Case {
        const char* what;
        int32 inputChannels;
        std::vector<int32> sourceOf;  // per output channel: the input channel copied, -1 silent
        int32 inputWithoutBuffer = -1;
    };
    const Case cases[] = {
        {"mono", 1, {0, 0, 0, 0, 0, 0, 0}},
        {"stereo", 2, {0, 1, -1, -1, -1, -1, -1}},
        {"five channels", 5, {0, 1, 2, 3, 4, -1, -1}},
        {"all seven", kChannels, {0, 1, 2, 3, 4, 5, 6}},
        {"all seven, the third without a buffer", kChannels, {0, 1, -1, 3, 4, 5, 6}, 2},
        {"mono without a buffer", 1, {-1, -1, -1, -1, -1, -1, -1}, 0},
    };
    constexpr int32 kSamples = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioBlock block(kSamples);
        block.addInput(c.inputChannels);
        block.addOutput(kChannels);
        for (int32 channel = 0; channel < kChannels; ++channel)
            std::fill_n(block.output(0, static_cast<size_t>(channel)), kSamples, 5.0f);  // stale samples
        if (c.inputWithoutBuffer >= 0)
            block.inputPointers(0)[c.inputWithoutBuffer] = nullptr;

        ASSERT_EQ(component_->process(block.data()), kResultOk);

        for (int32 channel = 0; channel < kChannels; ++channel) {
            const int32 source = c.sourceOf[static_cast<size_t>(channel)];
            const std::vector<float> expected =
                source < 0 ? std::vector<float>(kSamples, 0.0f) : block.inputCopy(0, static_cast<size_t>(source));
            EXPECT_EQ(block.outputCopy(0, static_cast<size_t>(channel)), expected) << "output channel " << channel;
        }
    }
}

// A block longer than announced reaches the core in slices, each in the core's channel order,
// and every sample of it is processed; the host's array is as it was.
TEST_F(SurroundProcess, ALongerBlockThanAnnouncedIsProcessedWholeInTheCoresOrder)
{
    ProcessSetup setup{kRealtime, kSample32, 16, 44100.0};
    ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
    Core().setProcessedChannels(kChannels);
    constexpr int32 kSamples = 40;
    AudioBlock block(kSamples);
    block.addInput(kChannels);
    block.addOutput(kChannels);
    float** channels = block.outputPointers(0);
    const std::vector<float*> busOrder = Pointers(channels);

    ASSERT_EQ(component_->process(block.data()), kResultOk);
    Core().setProcessedChannels(0);

    // Bus channel b sits in core slot coreSlotOf[b] (bus L R C Ls Rs Lc Rc, core L R C Lc Rc Ls Rs).
    const int32 coreSlotOf[kChannels] = {0, 1, 2, 5, 6, 3, 4};
    for (int32 channel = 0; channel < kChannels; ++channel) {
        const std::vector<float> input = block.inputCopy(0, static_cast<size_t>(channel));
        const std::vector<float> output = block.outputCopy(0, static_cast<size_t>(channel));
        int32 wrong = 0;
        for (size_t i = 0; i < output.size(); ++i)
            wrong += output[i] != input[i] + kTestCoreSlotMark * static_cast<float>(coreSlotOf[channel] + 1);
        EXPECT_EQ(wrong, 0) << "bus channel " << channel;
    }
    EXPECT_EQ(Pointers(channels), busOrder);
}

}  // namespace
