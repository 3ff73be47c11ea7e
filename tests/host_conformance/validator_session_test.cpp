// Steinberg's validator on every product: one instance for the whole run, as its plug-in provider
// keeps it, through its general tests, its process tests and the speaker-arrangement requests of
// its default and extensive modes; after each, the buses, the core's channel format and what
// process accepts still agree.
#include <gtest/gtest.h>

#include "host_session.h"
#include "product_fixture.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/common/memorystream.h"
#include "speaker_layouts.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {
namespace {

// The validator's plug-in provider keeps one instance for the whole run.
class ValidatorSession : public ProductTest {
protected:
    // The base runs first because it creates the loaded product that the instance is made from.
    void SetUp() override
    {
        ProductTest::SetUp();
        plugin = std::make_unique<HostedPlugin>(*loaded, &host);
        ASSERT_TRUE(plugin->ready());
    }
    void TearDown() override
    {
        // The instance goes before the base releases the module: it refers to the loaded product,
        // and the code of its interfaces lives in that module.
        plugin.reset();
        ProductTest::TearDown();
    }

    // One of the validator's tests: its setup activates the main buses, its teardown deactivates them.
    template <typename Body>
    void validatorTest(const char* name, Body body)
    {
        SCOPED_TRACE(name);
        // The results are not checked, since a product may have no main bus in one direction, as
        // an instrument without audio inputs.
        plugin->component->activateBus(kAudio, kInput, 0, true);
        plugin->component->activateBus(kAudio, kOutput, 0, true);
        // An ASSERT that fails in the body leaves only the body, so the buses are still
        // deactivated and the next step starts from the usual state.
        body();
        plugin->component->activateBus(kAudio, kInput, 0, false);
        plugin->component->activateBus(kAudio, kOutput, 0, false);
    }

    // Made anew for each test but shared by its validatorTest steps, so whatever one step leaves
    // behind is what the next one meets.
    std::unique_ptr<HostedPlugin> plugin;
};

TEST_P(ValidatorSession, GeneralTestsLeaveTheInstanceReadyToPlay)
{
    validatorTest("Scan Buses", [&] {
        for (MediaType type : {kAudio, kEvent})
            for (BusDirection direction : {kInput, kOutput})
                for (int32 i = 0; i < plugin->component->getBusCount(type, direction); ++i) {
                    BusInfo info{};
                    ASSERT_EQ(plugin->component->getBusInfo(type, direction, i, info), kResultOk);
                    EXPECT_NE(info.name[0], 0) << "bus " << i << " has no name";
                }
    });
    validatorTest("Scan Parameters and Units", [&] {
        if (!plugin->controller)
            return;
        // Null when the controller does not offer IUnitInfo; both loops over it then end at once.
        FUnknownPtr<IUnitInfo> units(plugin->controller);
        // Gathered before the parameters are read, so that each parameter's unit can be looked up
        // in the full list.
        std::vector<UnitID> unitIds;
        for (int32 i = 0; units && i < units->getUnitCount(); ++i) {
            UnitInfo unit{};
            ASSERT_EQ(units->getUnitInfo(i, unit), kResultOk);
            unitIds.push_back(unit.id);
        }
        for (int32 i = 0; units && i < units->getProgramListCount(); ++i) {
            ProgramListInfo list{};
            EXPECT_EQ(units->getProgramListInfo(i, list), kResultOk);
        }
        std::vector<ParamID> ids;
        for (int32 i = 0; i < plugin->controller->getParameterCount(); ++i) {
            ParameterInfo info{};
            ASSERT_EQ(plugin->controller->getParameterInfo(i, info), kResultOk);
            EXPECT_NE(info.title[0], 0) << "parameter " << i << " has no title";
            EXPECT_GE(info.stepCount, 0);
            EXPECT_GE(info.defaultNormalizedValue, 0.0);
            EXPECT_LE(info.defaultNormalizedValue, 1.0);
            // The list holds only the ids of earlier parameters, so the count must be 0; a
            // repeated id is reported at its second appearance.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), info.id), 0) << "parameter id " << info.id << " twice";
            ids.push_back(info.id);
            // A parameter outside the root unit must name a unit listed exactly once. The other
            // branch also takes products without unit information, where every parameter has to
            // belong to the root.
            if (units && info.unitId != kRootUnitId)  // the root unit need not be listed
                EXPECT_EQ(std::count(unitIds.begin(), unitIds.end(), info.unitId), 1)
                    << "parameter " << i << " names unit " << info.unitId << ", which is not listed";
            else
                EXPECT_EQ(info.unitId, kRootUnitId);
        }
    });
    // The same component object is closed and opened again while the controller stays as it was.
    // The check comes after initialize so that it covers what the core was told on reopening.
    validatorTest("Terminate/Initialize", [&] {
        EXPECT_EQ(plugin->component->terminate(), kResultOk);
        EXPECT_EQ(plugin->component->initialize(&host), kResultOk);
        EXPECT_TRUE(plugin->coreAgreesWithBuses());
    });
    validatorTest("Valid State Transition", [&] {
        // The state is saved and restored while the component is active, and three rounds let
        // anything left over from one disturb the next.
        for (int i = 0; i < 3; ++i) {
            ProcessSetup setup{kRealtime, kSample32, 1024, 44100.0};
            ASSERT_EQ(plugin->processor->setupProcessing(setup), kResultOk);
            EXPECT_EQ(plugin->component->setActive(true), kResultOk);
            MemoryStream state;
            EXPECT_EQ(plugin->component->getState(&state), kResultOk);
            state.seek(0, IBStream::kIBSeekSet, nullptr);
            EXPECT_EQ(plugin->component->setState(&state), kResultOk);
            EXPECT_EQ(plugin->component->setActive(false), kResultOk);
        }
    });
    validatorTest("Bus Consistency, Bus Activation, Check Audio Bus Arrangement", [&] {
        ToggleEveryBus(*plugin);
        EXPECT_TRUE(plugin->arrangementsAgreeWithBusInfo());
        BusInfo info{};
        // An index past the last output bus must be refused, and 99 is taken to be one.
        EXPECT_NE(plugin->component->getBusInfo(kAudio, kOutput, 99, info), kResultOk);
    });
    validatorTest("Suspend/Resume", [&] {
        // Activated and deactivated with no block in between, so a product cannot count on process
        // being called after setActive(true).
        for (int i = 0; i < 3; ++i) {
            ProcessSetup setup{kRealtime, kSample32, 8192, 44100.0};
            ASSERT_EQ(plugin->processor->setupProcessing(setup), kResultOk);
            EXPECT_EQ(plugin->component->setActive(true), kResultOk);
            EXPECT_EQ(plugin->component->setActive(false), kResultOk);
        }
    });
    // Playing comes last with the default plan, to show that none of the steps above left the
    // instance unable to process.
    validatorTest("Process", [&] { ProcessAsPlanned(*plugin, {}); });
}

TEST_P(ValidatorSession, ProcessTestsOfTheDefaultModeInItsOrder)
{
    validatorTest("Process", [&] { ProcessAsPlanned(*plugin, {}); });
    validatorTest("Silence Flags", [&] { ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64, 64, 64}, true}); });
    validatorTest("Flush Parameters", [&] {
        // A block of no samples and no buffers, carrying only parameter changes.
        ASSERT_EQ(plugin->component->setActive(true), kResultOk);
        // Zeroed data means no samples, no buses and null buffer pointers, so a processor that
        // touches a buffer without looking at the counts would crash here. No setupProcessing is
        // called in this step; the component runs on the setup it already had.
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        EXPECT_EQ(plugin->processor->process(data), kResultOk);
        EXPECT_EQ(plugin->component->setActive(false), kResultOk);
    });
    validatorTest("Variable Block Size", [&] {
        // The sizes go from an empty block through single samples and odd lengths to exactly the
        // maximum of 8192, then drop to 17, so a short block also follows the longest one.
        ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {0, 1, 2, 3, 64, 333, 1024, 4095, 4096, 8192, 17}});
    });
    validatorTest("Process Format", [&] {
        for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
            ProcessAsPlanned(*plugin, BlockPlan{rate, 8192, {64}});
    });
    validatorTest("In: Stereo, Out: Stereo", [&] {
        // The request is not undone afterwards: the mono step starts from the buses this one left,
        // and the accuracy steps play on what the mono step left.
        RequestOnEveryBus(*plugin, {kStereo, kStereo});
        ProcessAsPlanned(*plugin, {});
    });
    validatorTest("In: Mono, Out: Mono", [&] {
        RequestOnEveryBus(*plugin, {kMono, kMono});
        ProcessAsPlanned(*plugin, {});
    });
    validatorTest("Accuracy", [&] { ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64, 64, 64, 64}, false, 100}); });
    validatorTest("Sample Accuracy", [&] { ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64, 64, 64, 64}, false, 16}); });
    EXPECT_NE(plugin->processor->canProcessSampleSize(kSample64), kResultOk);  // its 64-bit tests are skipped
}

TEST_P(ValidatorSession, EverySpeakerArrangementPairOfTheExtensiveMode)
{
    // The list has 41 arrangements, so this makes 1681 pairs. They all go to one instance, and
    // each request starts from the buses the previous pair left, which also tests the changes
    // between layouts.
    for (SpeakerArrangement input : ValidatorArrangements())
        for (SpeakerArrangement output : ValidatorArrangements()) {
            SCOPED_TRACE(testing::Message() << "In: 0x" << std::hex << input << ", Out: 0x" << output);
            validatorTest("Speaker Arrangement", [&] {
                RequestOnEveryBus(*plugin, {input, output});
                ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64}});
            });
            // HasFailure counts EXPECT failures too, so the run ends at the first pair with any
            // failure, after its buses have been deactivated.
            if (HasFailure())
                return;  // one pair's story is enough to read
        }
}

// VST 3 asks one arrangement per bus; a host that sends more (or fewer) is met by its main pair or
// refused with nothing changed, never half.
TEST_P(ValidatorSession, RequestsThatDoNotNameEachBusOnceChangeAllOrNothing)
{
    // The lists below are sized from these counts, so that their lengths are wrong by a known
    // amount.
    const size_t inputs = static_cast<size_t>(plugin->component->getBusCount(kAudio, kInput));
    const size_t outputs = static_cast<size_t>(plugin->component->getBusCount(kAudio, kOutput));
    for (const ArrangementPair& pair : {ArrangementPair{kMono, kMono}, ArrangementPair{kStereo, kStereo},
                                        ArrangementPair{kMono, kStereo}, ArrangementPair{0x3F, 0x3F}})
        for (size_t extra : {size_t{1}, size_t{3}}) {
            SCOPED_TRACE(testing::Message() << extra << " more, in 0x" << std::hex << pair.first << " out 0x"
                                            << pair.second);
            // Both lists are too long, all filled with the same arrangement: with one input bus
            // and 3 extra, four input arrangements are sent. With no input bus, even one extra
            // names a bus that does not exist.
            RequestArrangements(*plugin, std::vector<SpeakerArrangement>(inputs + extra, pair.first),
                                std::vector<SpeakerArrangement>(outputs + extra, pair.second));
            ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64}});
            // A single input arrangement is too few only when there are several input buses; with
            // one bus it would be an ordinary, complete request.
            if (inputs > 1)
                RequestArrangements(*plugin, {pair.first}, std::vector<SpeakerArrangement>(outputs, pair.second));
            // Empty lists name no bus at all. The block that follows shows that the instance still
            // plays after the short requests as well as the long one.
            RequestArrangements(*plugin, {}, {});
            ProcessAsPlanned(*plugin, BlockPlan{44100.0, 8192, {64}});
        }
}

INSTANTIATE_TEST_SUITE_P(Products, ValidatorSession, ::testing::ValuesIn(ConformanceProducts()), ProductLabel);

}  // namespace
}  // namespace Conformance
