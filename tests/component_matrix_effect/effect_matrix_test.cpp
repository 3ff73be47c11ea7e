// The layout matrix of an effect offering every row of the channel format table, surround only
// where the host is not Reaper, without auxiliary buses, with an edit controller.
#include <functional>

#include "matrix_support/effect_matrix.h"
#include "setup_support/bus_listing.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace LayoutMatrix;

namespace {

// Puts one effect description through the main layouts a host may ask for, checking the answer to
// each request and what blocks of audio then do. The core is described once for the suite, while
// the tests start components of their own for a chosen host and terminate them at the end of each
// pass. A block is processed only after a request has been accepted and the component activated.
// The test core outlives these components, so a setting changed on it has to be put back.
const EffectProduct kProduct{};

class EffectMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = EffectDescription(kProduct);
        // The product's description is extended with an edit controller here; the controller class
        // check at the end of the suite depends on it.
        description.setInt32(DescriptionField::SeparateController, 1);
        DescribeCoreOnce(description);
    }
};

TEST_F(EffectMatrix, EveryRowInEveryHostWithSeparateAndInPlaceBuffers)
{
    for (const Host host : {Host::Other, Host::Reaper})
        for (const Row& row : Rows())
            for (const bool inPlace : {false, true})
                CheckEffectRow(kProduct, host, row, inPlace);
}

// Stereo is the first pair the buses are built with, whatever the host.
TEST_F(EffectMatrix, TheDefaultBusesAreStereo)
{
    using SetupTest::BusSeen;
    for (const Host host : {Host::Other, Host::Reaper}) {
        // No arrangement is requested, so the lists below show the buses as they stand right after
        // the start.
        Started started = Start(host);
        EXPECT_EQ(SetupTest::Buses(*started.component, kAudio, kInput),
                  (std::vector<BusSeen>{{"Stereo In", 0x3, kMain, true}}));
        EXPECT_EQ(SetupTest::Buses(*started.component, kAudio, kOutput),
                  (std::vector<BusSeen>{{"Stereo Out", 0x3, kMain, true}}));
        started.component->terminate();
    }
}

TEST_F(EffectMatrix, PairsOutsideTheTableAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        Host host;
        std::optional<uint64_t> input;
        std::optional<uint64_t> output;
        std::optional<int32_t> code;  // none: refused
    };
    // Here 0x3 is stereo, 0x80000 mono and 0x3F 5.1. The last row is accepted with code 1, which
    // shows that the refusals above it do not come from a component that refuses everything.
    const Case cases[] = {
        {"stereo to mono", Host::Other, 0x3, 0x80000, std::nullopt},
        {"5.1 to stereo", Host::Other, 0x3F, 0x3, std::nullopt},
        {"LRC with LFE", Host::Other, 0xF, 0xF, std::nullopt},
        {"LRC with LFE, which Reaper means as quad, withheld there", Host::Reaper, 0xF, 0xF, std::nullopt},
        {"no input", Host::Other, std::nullopt, 0x3, std::nullopt},
        {"no output", Host::Other, 0x3, std::nullopt, std::nullopt},
        {"stereo", Host::Reaper, 0x3, 0x3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started started = Start(c.host);
        VST3Plugin& component = *started.component;
        // Read before the request, because a refused pair must leave exactly this value in place.
        const int32_t before = component.channelFormat();
        EXPECT_EQ(Ask(component, c.input, 0, c.output, 0), c.code ? kResultOk : kResultFalse);
        EXPECT_EQ(component.channelFormat(), c.code.value_or(before));
        component.terminate();
    }
}

TEST_F(EffectMatrix, BlocksTheModuleRefusesNeverReachTheCore)
{
    struct Case {
        const char* what;
        int32_t inputChannels;
        int32_t outputChannels;
        // Runs on the finished block just before processing, so it can take away an array or the
        // bus list the block has set up.
        std::function<void(ProcessData&)> change;
        tresult expected;
    };
    const auto none = [](ProcessData&) {};
    const Case cases[] = {
        {"an input bus without channels", 0, 6, none, kResultFalse},
        {"an output narrower than 5.1", 6, 2, none, kResultFalse},
        {"no input channel array", 6, 6, [](ProcessData& data) { data.inputs[0].channelBuffers32 = nullptr; },
         kResultFalse},
        {"no output channel array", 6, 6, [](ProcessData& data) { data.outputs[0].channelBuffers32 = nullptr; },
         kResultFalse},
        {"no output buses", 6, 6, [](ProcessData& data) { data.outputs = nullptr; }, kResultFalse},
        // Fewer input channels than the layout, more than one: the channels it lacks are silent.
        {"a stereo input", 2, 6, none, kResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started started = Start(Host::Other);
        VST3Plugin& component = *started.component;
        // Both sides are 5.1, so six channels is the full width against which the rows' channel
        // counts are measured.
        ASSERT_EQ(Ask(component, 0x3F, 0, 0x3F, 0), kResultOk);
        Activate(component);
        Core().setProcessedChannels(6);
        Block block(16);
        block.addInput(c.inputChannels);
        GuardedBus& output = block.addOutput(c.outputChannels);
        ProcessData& data = block.data();
        c.change(data);
        // Cleared after the request and the activation, so the count below covers this one process
        // call.
        Core().clearJournal();

        EXPECT_EQ(component.process(data), c.expected);

        EXPECT_EQ(Core().callCount(CoreOpcode::Process), c.expected == kResultOk ? 1 : 0);
        if (c.expected == kResultOk) {
            // Channels 2 to 5 are the ones a stereo input lacks, yet the core's output must arrive
            // there: channel 2 holds 3 x kTestCoreSlotMark, channel 5 holds 6 x.
            for (int32_t channel = 2; channel < 6; ++channel)
                EXPECT_EQ(output.channel(channel)[3], kTestCoreSlotMark * static_cast<float>(channel + 1)) << channel;
        } else {
            // Outputs hold -1 beforehand, so even clearing them to silence would count as a write
            // to a refused block.
            for (int32_t channel = 0; channel < c.outputChannels; ++channel)
                EXPECT_EQ(output.channel(channel)[0], -1.0f) << "output channel " << channel << " was written";
        }
        EXPECT_TRUE(block.guardsIntact());
        Core().setProcessedChannels(0);
        component.terminate();
    }
}

TEST_F(EffectMatrix, TheComponentNamesTheFactorysControllerClass) { CheckControllerClass(); }

}  // namespace
