// The layout matrix of an instrument with a mono main output, one auxiliary output, a stereo
// side-chain, and no edit controller.
#include "matrix_support/instrument_matrix.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace LayoutMatrix;

namespace {

// In order: a mono main output, one side-chain bus, not reduced to one channel, and one auxiliary
// output.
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

TEST_F(MonoInstrumentMatrix, BlocksGiveTheMonoOutputTheMeanOfTheCoresPair)
{
    for (const Host host : {Host::Other, Host::Reaper}) {
        Started started = Start(host);
        VST3Plugin& component = *started.component;
        // An instrument has no main input, hence nullopt, but the request still has to name the
        // side-chain and auxiliary output; 0x80000 is the mono speaker.
        ASSERT_EQ(Ask(component, std::nullopt, kProduct.auxInputs, 0x80000, kProduct.auxOutputs), kResultOk);
        EXPECT_EQ(component.channelFormat(), 0);
        Activate(component);
        // First the main and auxiliary outputs, then the main one alone, as a host may leave
        // auxiliary buses out of a block.
        for (const int32_t outputBuses : {2, 1})
            CheckInstrumentBlock(kProduct, component, outputBuses);
        // Runs on the same active component after good blocks, so refusals are checked in a
        // working state.
        CheckRefusedInstrumentBlocks(kProduct, component);
        component.terminate();
    }
}

TEST_F(MonoInstrumentMatrix, TheComponentNamesNoControllerClass) { CheckControllerClass(); }

}  // namespace
