// An effect with two side-chain buses that the core takes as one channel each: every bus reaches
// the core, in the order of the buses, each mixed from its own channels.
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32 kMaxBlock = 32;
constexpr int32 kSideChains = 2;

class SideChains : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setUint32(DescriptionField::AuxInputCount, kSideChains);
        description.setInt32(DescriptionField::AuxInputsAsOneChannel, 1);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        ASSERT_EQ(component_->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 48000.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        Core().clearJournal();
    }
    void TearDown() override { component_->terminate(); }

    IPtr<VST3Plugin> component_;
};

ProcessRecord LastProcessRecord()
{
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::Process);
    return calls.empty() ? ProcessRecord{} : calls.back().recordAs<ProcessRecord>();
}

TEST_F(SideChains, TheComponentOffersEveryBusTheDescriptionDeclares)
{
    EXPECT_EQ(component_->getBusCount(kAudio, kInput), 1 + kSideChains);
    for (int32 bus = 1; bus <= kSideChains; ++bus) {
        BusInfo info{};
        ASSERT_EQ(component_->getBusInfo(kAudio, kInput, bus, info), kResultOk);
        EXPECT_EQ(info.busType, kAux) << bus;
        EXPECT_EQ(info.channelCount, 2) << bus;
    }
}

// Each bus is told apart by its samples (the host block fills every channel with values naming
// its bus), so a bus read twice or in the wrong order shows.
TEST_F(SideChains, EveryBusReachesTheCoreInOrderMixedFromItsOwnChannels)
{
    struct Case {
        const char* what;
        int32 samples;
        std::vector<int32> channels;  // per side-chain bus; -1: the host passes no channel array
        std::vector<int32> expected;  // the core's channel count per side-chain (0: absent)
    };
    const Case cases[] = {
        {"two stereo buses", 16, {2, 2}, {1, 1}},
        {"the second bus with one channel", 16, {2, 1}, {1, 1}},
        {"the first bus without buffers", 16, {-1, 2}, {0, 1}},
        {"a block longer than set up", 2 * kMaxBlock + 5, {2, 2}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core().clearJournal();
        AudioBlock block(c.samples);
        block.addInput(2);
        for (const int32 channels : c.channels)
            block.addInput(channels < 0 ? 2 : channels);
        block.addOutput(2);
        for (size_t bus = 0; bus < c.channels.size(); ++bus)
            if (c.channels[bus] < 0)
                block.removeChannelArray(true, bus + 1);
        std::vector<std::vector<float>> before;
        for (size_t bus = 0; bus < c.channels.size(); ++bus)
            for (int32 channel = 0; channel < block.data().inputs[bus + 1].numChannels; ++channel)
                before.push_back(block.inputCopy(bus + 1, static_cast<size_t>(channel)));

        ASSERT_EQ(component_->process(block.data()), kResultOk);

        const ProcessRecord record = LastProcessRecord();
        ASSERT_EQ(record.auxInputCount, kSideChains);
        // The last slice starts this far into the host's buffers.
        const size_t first = static_cast<size_t>(c.samples - record.frameCount);
        for (size_t bus = 0; bus < c.channels.size(); ++bus) {
            SCOPED_TRACE(bus);
            const size_t hostBus = bus + 1;
            EXPECT_EQ(record.auxInputChannels[bus], c.expected[bus]);
            if (c.expected[bus] == 0) {
                EXPECT_EQ(record.auxInputs[bus], nullptr);
                continue;
            }
            float** core = record.auxInputs[bus];
            ASSERT_NE(core, nullptr);
            for (size_t i = 0; i < static_cast<size_t>(record.frameCount); ++i) {
                const float left = AudioBlock::SampleValue(hostBus, 0, first + i);
                const float expected =
                    c.channels[bus] == 2 ? (left + AudioBlock::SampleValue(hostBus, 1, first + i)) * 0.5f : left;
                ASSERT_FLOAT_EQ(core[0][i], expected) << "frame " << i;
            }
        }
        // The host's side-chains may feed other plug-ins: they stay as they were.
        size_t k = 0;
        for (size_t bus = 0; bus < c.channels.size(); ++bus)
            for (int32 channel = 0; channel < block.data().inputs[bus + 1].numChannels; ++channel)
                EXPECT_EQ(block.inputCopy(bus + 1, static_cast<size_t>(channel)), before[k++]);
    }
}

// A host that passes fewer buses than the component has gives no side-chain at all rather than
// one bus read in place of another.
TEST_F(SideChains, AHostPassingFewerBusesGivesTheCoreNoSideChain)
{
    AudioBlock block(16);
    block.addInput(2);
    block.addInput(2);
    block.addOutput(2);

    ASSERT_EQ(component_->process(block.data()), kResultOk);

    const ProcessRecord record = LastProcessRecord();
    EXPECT_EQ(record.auxInputCount, 0);
    EXPECT_EQ(record.auxInputs[0], nullptr);
    EXPECT_EQ(record.auxInputs[1], nullptr);
}

}  // namespace
