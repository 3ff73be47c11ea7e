// A 7.0 effect: the core gets the block's channels in its own order and the host gets its array
// back as it was, also when the core's call ends by an exception.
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
    std::vector<float*> seenByCore;
    controller_->onRestart([&] { seenByCore = Pointers(channels); });

    ASSERT_EQ(component_->process(block.data()), kResultOk);

    // Bus order L R C Ls Rs Lc Rc; the core wants L R C Lc Rc Ls Rs.
    EXPECT_EQ(seenByCore, (std::vector<float*>{busOrder[0], busOrder[1], busOrder[2], busOrder[5], busOrder[6],
                                               busOrder[3], busOrder[4]}));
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

}  // namespace
