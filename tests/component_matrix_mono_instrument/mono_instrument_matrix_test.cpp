// The layout matrix of an instrument with a mono main output, one auxiliary output, a stereo
// side-chain, and no edit controller.
#include <vector>

#include "matrix_support/instrument_matrix.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace LayoutMatrix;

namespace {

// Checks an instrument whose main output is mono: which bus requests it accepts, and how its
// blocks map the core's channels to the host's buses. The core is described once for the suite,
// then components are started per host or per case and terminated after use. Requests go either
// through Ask, with bus counts for the auxiliary side, or straight to setBusArrangements where
// each arrangement matters.
const InstrumentProduct kProduct{true, 1, false, 1};

class MonoInstrumentMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(InstrumentDescription(kProduct)); }
};

TEST_F(MonoInstrumentMatrix, RequestsAreMatchedByTheMainOutput)
{
    for (const Host host : {Host::Other, Host::Reaper})
        CheckInstrumentRequests(kProduct, host);
}

TEST_F(MonoInstrumentMatrix, BlocksGiveTheMonoOutputTheCoresFirstChannel)
{
    for (const Host host : {Host::Other, Host::Reaper}) {
        Started started = Start(host);
        VST3Plugin& component = *started.component;
        // An instrument has no main input, hence nullopt; the side-chain is counted as an
        // auxiliary input. The mono main output selects channel format 0.
        ASSERT_EQ(Ask(component, std::nullopt, kProduct.auxInputs, 0x80000, kProduct.auxOutputs), kResultOk);
        EXPECT_EQ(component.channelFormat(), 0);
        Activate(component);
        // First the main and auxiliary outputs together, then a host that passes the main output
        // alone, on the same active component.
        for (const int32_t outputBuses : {2, 1})
            CheckInstrumentBlock(kProduct, component, outputBuses);
        CheckInPlaceSideChain(kProduct, component);
        CheckRefusedInstrumentBlocks(kProduct, component);
        component.terminate();
    }
}

// A host trusts an accepted request and passes as many channels as it asked for, so a request is
// accepted only when the buses then have every arrangement in it.
TEST_F(MonoInstrumentMatrix, RequestsAreAcceptedOnlyForArrangementsTheBusesHave)
{
    struct Case {
        const char* what;
        std::vector<SpeakerArrangement> inputs;
        std::vector<SpeakerArrangement> outputs;
        tresult expected;
    };
    // The first row matches the buses exactly. Each later row departs from it in one place, either
    // one arrangement or one bus too many, so a wrong acceptance points at its cause.
    const Case cases[] = {
        {"its buses", {0x3}, {0x80000, 0x3}, kResultOk},
        {"a mono side-chain", {0x80000}, {0x80000, 0x3}, kResultFalse},
        {"a surround side-chain", {0x3F}, {0x80000, 0x3}, kResultFalse},
        {"a mono auxiliary output", {0x3}, {0x80000, 0x80000}, kResultFalse},
        {"an input it does not have", {0x3, 0x3}, {0x80000, 0x3}, kResultFalse},
        {"an output it does not have", {0x3}, {0x80000, 0x3, 0x3}, kResultFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started started = Start(Host::Other);
        VST3Plugin& component = *started.component;
        // The call takes pointers to non-const arrangements, so the const rows are copied first.
        std::vector<SpeakerArrangement> inputs = c.inputs;
        std::vector<SpeakerArrangement> outputs = c.outputs;
        EXPECT_EQ(component.setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()), outputs.data(),
                                               static_cast<int32>(outputs.size())),
                  c.expected);
        // Starts at 0 so that the stereo mask must come from the call. It is expected after
        // refusals too: a refused mono or 5.1 side-chain must not alter the bus.
        SpeakerArrangement sideChain = 0;
        ASSERT_EQ(component.getBusArrangement(kInput, 0, sideChain), kResultOk);
        EXPECT_EQ(sideChain, 0x3u);
        component.terminate();
    }
}

TEST_F(MonoInstrumentMatrix, TheComponentNamesNoControllerClass) { CheckControllerClass(); }

}  // namespace
