// The layout matrix of an effect offering every row in every host, Reaper included, with a
// side-chain input the core takes as one channel and an auxiliary output, and no edit controller.
#include "matrix_support/effect_matrix.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace LayoutMatrix;

namespace {

const EffectProduct kProduct{1, true, 1, true};

class SideChainMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(EffectDescription(kProduct)); }
};

TEST_F(SideChainMatrix, EveryRowInEveryHostWithSeparateAndInPlaceBuffers)
{
    for (const Host host : {Host::Other, Host::Reaper})
        for (const Row& row : Rows())
            for (const bool inPlace : {false, true})
                CheckEffectRow(kProduct, host, row, inPlace);
}

TEST_F(SideChainMatrix, RequestsWithoutTheSideChainOrTheMainInputAreRefused)
{
    struct Case {
        const char* what;
        Host host;
        std::optional<uint64_t> input;
        uint32_t auxInputs;
        std::optional<int32_t> code;  // none: refused
    };
    const Case cases[] = {
        {"the main input alone", Host::Other, 0x3, 0, std::nullopt},
        {"the side-chain alone", Host::Other, std::nullopt, 1, std::nullopt},
        {"both", Host::Other, 0x3, 1, 1},
        {"LRC with LFE, which Reaper means as quad", Host::Reaper, 0xF, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started started = Start(c.host);
        VST3Plugin& component = *started.component;
        const int32_t before = component.channelFormat();
        EXPECT_EQ(Ask(component, c.input, c.auxInputs, c.input.value_or(0x3), 0), c.code ? kResultOk : kResultFalse);
        EXPECT_EQ(component.channelFormat(), c.code.value_or(before));
        component.terminate();
    }
}

// The side-chain bus is stereo: a request for another side-chain arrangement is refused, since a
// host that trusts the answer would pass fewer channels than the bus has.
TEST_F(SideChainMatrix, ARequestForASideChainTheBusDoesNotHaveIsRefused)
{
    const struct {
        SpeakerArrangement sideChain;
        tresult expected;
    } cases[] = {{0x3, kResultOk}, {0x80000, kResultFalse}, {0x7, kResultFalse}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side-chain 0x" << std::hex << c.sideChain);
        Started started = Start(Host::Other);
        VST3Plugin& component = *started.component;
        SpeakerArrangement inputs[] = {0x3, c.sideChain};
        SpeakerArrangement outputs[] = {0x3};
        EXPECT_EQ(component.setBusArrangements(inputs, 2, outputs, 1), c.expected);
        component.terminate();
    }
}

TEST_F(SideChainMatrix, TheComponentNamesNoControllerClass) { CheckControllerClass(); }

}  // namespace
