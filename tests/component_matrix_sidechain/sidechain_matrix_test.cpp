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

TEST_F(SideChainMatrix, TheComponentNamesNoControllerClass) { CheckControllerClass(); }

}  // namespace
