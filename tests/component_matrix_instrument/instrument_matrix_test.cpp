// The layout matrix of a stereo instrument with two auxiliary outputs, a side-chain the core takes
// as one channel and an edit controller; its core's default channel format is 5.1.
#include "matrix_support/instrument_matrix.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace LayoutMatrix;

namespace {

const InstrumentProduct kProduct{false, 1, true, 2};

class InstrumentMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = InstrumentDescription(kProduct);
        description.setInt32(DescriptionField::SeparateController, 1);
        description.setInt32(DescriptionField::DefaultChannelFormat, 8);
        DescribeCoreOnce(description);
    }
};

TEST_F(InstrumentMatrix, RequestsAreMatchedByTheMainOutput)
{
    for (const Host host : {Host::Other, Host::Reaper})
        CheckInstrumentRequests(kProduct, host);
}

TEST_F(InstrumentMatrix, BlocksFillTheCoresSlotsInEveryHost)
{
    for (const Host host : {Host::Other, Host::Reaper}) {
        Started started = Start(host);
        VST3Plugin& component = *started.component;
        ASSERT_EQ(Ask(component, std::nullopt, kProduct.auxInputs, 0x3, kProduct.auxOutputs), kResultOk);
        Activate(component);
        for (const int32_t outputBuses : {3, 2, 1})
            CheckInstrumentBlock(kProduct, component, outputBuses);
        CheckInPlaceSideChain(kProduct, component);
        CheckRefusedInstrumentBlocks(kProduct, component);
        component.terminate();
    }
}

// The process-wide channel format (here the core's default, 5.1) may be any code when an
// instrument processes before any request: its slots are the same.
TEST_F(InstrumentMatrix, TheSlotsDoNotDependOnTheChannelFormat)
{
    for (const int32_t format : {8, 0, 14}) {
        Started started = Start(Host::Other);
        VST3Plugin& component = *started.component;
        component.setSampleRateAndFormat(0, 48000.0f, format);
        Activate(component);
        CheckInstrumentBlock(kProduct, component, 3);
        component.terminate();
    }
}

TEST_F(InstrumentMatrix, TheComponentNamesTheFactorysControllerClass) { CheckControllerClass(); }

}  // namespace
