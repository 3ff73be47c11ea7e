// pluginval at its strictest on every product, through JUCE's VST 3 loader: opened cold and
// warm, its buses all enabled, the extra ones disabled and the default layout restored, blocks
// at three rates and five sizes, its state restored, its parameters fuzzed from other threads
// while it plays, and its editor opened while it plays.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "host_block.h"
#include "host_session.h"
#include "product_fixture.h"
#include "speaker_layouts.h"
#include "pluginterfaces/gui/iplugview.h"
#include "process_support/host_process_data.h"
#include "public.sdk/source/common/memorystream.h"
#include "support/host_window.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {
namespace {

// The base fixture loads the module before each test and releases it afterwards, so the tests here
// keep their instances as locals, which are gone before the module is.
class PluginvalSession : public ProductTest {
protected:

    // The list has one entry per bus with the main bus first, the shape RequestArrangements takes,
    // so a layout read here can be asked for again unchanged.
    std::vector<SpeakerArrangement> arrangements(HostedPlugin& plugin, BusDirection direction)
    {
        std::vector<SpeakerArrangement> held;
        for (const BusState& bus : plugin.audioBuses(direction))
            held.push_back(bus.arrangement);
        return held;
    }
};

// The cold instance dies with its own scope before the warm one is created. The last two are alive
// together and run at different rates and block sizes, so settings that leaked from one to the
// other could show.
TEST_P(PluginvalSession, OpensColdAndWarmAndTwoInstancesPlaySideBySide)
{
    { HostedPlugin cold(*loaded, &host); ASSERT_TRUE(cold.ready()); }
    HostedPlugin warm(*loaded, &host);
    HostedPlugin second(*loaded, &host);
    ASSERT_TRUE(warm.ready());
    ASSERT_TRUE(second.ready());
    ProcessAsPlanned(warm, BlockPlan{44100.0, 512, {512}});
    ProcessAsPlanned(second, BlockPlan{48000.0, 256, {256}});
}

TEST_P(PluginvalSession, BusesEnabledDisabledAndRestoredStillPlay)
{
    HostedPlugin plugin(*loaded, &host);
    ASSERT_TRUE(plugin.ready());
    // Taken before any request, since later steps change the buses and the last one compares
    // against these lists.
    const std::vector<SpeakerArrangement> defaultInputs = arrangements(plugin, kInput);
    const std::vector<SpeakerArrangement> defaultOutputs = arrangements(plugin, kOutput);

    {
        SCOPED_TRACE("enabling all buses");
        RequestArrangements(plugin, defaultInputs, defaultOutputs);
        for (BusDirection direction : {kInput, kOutput})
            for (int32 i = 0; i < plugin.component->getBusCount(kAudio, direction); ++i)
                EXPECT_EQ(plugin.component->activateBus(kAudio, direction, i, true), kResultOk);
        ProcessAsPlanned(plugin, BlockPlan{44100.0, 512, {512, 512}});
    }
    {
        SCOPED_TRACE("disabling the non-main buses");
        for (BusDirection direction : {kInput, kOutput})
            for (int32 i = 1; i < plugin.component->getBusCount(kAudio, direction); ++i)
                EXPECT_EQ(plugin.component->activateBus(kAudio, direction, i, false), kResultOk);
        BlockPlan plan{44100.0, 512, {512, 512}};
        plan.nonMainBusesDisabled = true;
        ProcessAsPlanned(plugin, plan);
    }
    {
        SCOPED_TRACE("a layout of other main buses, then the default layout restored");
        // The main output alone picks the other layout: a mono default asks for stereo, anything
        // else for mono. A product that starts mono in, stereo out (0x80000, 0x3) is therefore
        // asked for mono on both sides. With no output bus the flag is false and the input is
        // asked for mono.
        const bool mono = !defaultOutputs.empty() && defaultOutputs[0] == kMono;
        std::vector<SpeakerArrangement> otherInputs = defaultInputs;
        std::vector<SpeakerArrangement> otherOutputs = defaultOutputs;
        if (!otherInputs.empty())
            otherInputs[0] = mono ? kStereo : kMono;
        if (!otherOutputs.empty())
            otherOutputs[0] = mono ? kStereo : kMono;
        // The answer is not asserted, because a product need not offer this pair. Accepted or
        // refused, it has to play the next block.
        RequestArrangements(plugin, otherInputs, otherOutputs);
        ProcessAsPlanned(plugin, BlockPlan{44100.0, 512, {512}});
        // This request must succeed, since the product itself reported the layout. Whole lists are
        // compared afterwards, so the extra buses have to be back as well as the main pair.
        EXPECT_EQ(RequestArrangements(plugin, defaultInputs, defaultOutputs), kResultOk);
        EXPECT_EQ(arrangements(plugin, kInput), defaultInputs);
        EXPECT_EQ(arrangements(plugin, kOutput), defaultOutputs);
        ProcessAsPlanned(plugin, BlockPlan{44100.0, 512, {512}});
    }
}

TEST_P(PluginvalSession, PlaysAtThreeRatesAndFiveBlockSizes)
{
    HostedPlugin plugin(*loaded, &host);
    ASSERT_TRUE(plugin.ready());
    // Fifteen combinations on one instance, so each setup follows another. The last block is
    // shorter and odd, size / 2 + 1: 33 samples for 64, 513 for 1024.
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (int32_t size : {64, 128, 256, 512, 1024})
            ProcessAsPlanned(plugin, BlockPlan{rate, size, {size, size, size, size / 2 + 1}, false, 32});
}

TEST_P(PluginvalSession, AStateRestoresTheSameValuesInAnotherInstance)
{
    HostedPlugin first(*loaded, &host);
    ASSERT_TRUE(first.ready());
    // Without a controller or parameters there are no values to compare, and the test passes here.
    if (!first.controller || first.controller->getParameterCount() == 0)
        return;
    // The host sets values as pluginval does: through a block, the controller told as well.
    std::mt19937 random(7);
    HostParameterChanges changes;
    const int32 count = first.controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        first.controller->getParameterInfo(i, info);
        // Parameters that cannot be automated keep their present value, but the comparison at the
        // end still includes them.
        if (!(info.flags & ParameterInfo::kCanAutomate))
            continue;
        const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        // One point at sample 0 carries the value to the processor. The controller keeps its own
        // copy and is told separately, otherwise it would not be a valid reference for the second
        // instance.
        changes.add(info.id, {{0, value}});
        first.controller->setParamNormalized(info.id, value);
    }
    ProcessSetup setup{kRealtime, kSample32, 512, 44100.0};
    ASSERT_EQ(first.processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(first.component->setActive(true), kResultOk);
    HostBlock block(*first.component, 512);
    ProcessData& data = block.prepare(512);
    data.inputParameterChanges = &changes;
    EXPECT_EQ(first.processor->process(data), kResultOk);
    data.inputParameterChanges = nullptr;
    ASSERT_EQ(first.component->setActive(false), kResultOk);

    // Saved only after the block has been processed, because that block is what delivered the new
    // values to the component.
    MemoryStream saved;
    ASSERT_EQ(first.component->getState(&saved), kResultOk);
    HostedPlugin second(*loaded, &host);
    ASSERT_TRUE(second.ready());
    // Writing left the stream at its end, so a read without this seek would find nothing. The
    // component's read moves it again, hence the second seek before the controller gets the same
    // state.
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(second.component->setState(&saved), kResultOk);
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(second.controller->setComponentState(&saved), kResultOk);
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        first.controller->getParameterInfo(i, info);
        // The tolerance leaves room for values stored in single precision, which between 0 and 1
        // are off by about 3e-8 at most.
        EXPECT_NEAR(second.controller->getParamNormalized(info.id), first.controller->getParamNormalized(info.id), 1e-6)
            << "parameter " << i;
    }
    MemoryStream again;
    ASSERT_EQ(second.component->getState(&again), kResultOk);
    int64 savedSize = 0, againSize = 0;
    // Seeking to the end reports the position there, which is the stream's size. Only the sizes
    // are compared, not the bytes.
    saved.seek(0, IBStream::kIBSeekEnd, &savedSize);
    again.seek(0, IBStream::kIBSeekEnd, &againSize);
    EXPECT_EQ(againSize, savedSize);
}

TEST_P(PluginvalSession, ParametersFuzzedFromOtherThreadsWhilePlayingWithItsEditorOpen)
{
    HostedPlugin plugin(*loaded, &host);
    ASSERT_TRUE(plugin.ready());
    // Declared before the view so that it is destroyed after it: the view is attached to this
    // window's handle.
    HostWindow window;
    // createView hands over a reference, which owned takes without adding another. The pointer
    // stays null when there is no controller or no editor, and the steps on the view are then
    // skipped.
    IPtr<IPlugView> view = plugin.controller ? owned(plugin.controller->createView(ViewType::kEditor)) : nullptr;
    if (view)
        EXPECT_EQ(view->attached(window.handle(), kPlatformTypeHWND), kResultOk);

    ProcessSetup setup{kRealtime, kSample32, 256, 44100.0};
    ASSERT_EQ(plugin.processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(plugin.component->setActive(true), kResultOk);
    plugin.processor->setProcessing(true);
    const int32 count = plugin.controller ? plugin.controller->getParameterCount() : 0;
    std::atomic<bool> playing{true};
    std::vector<std::thread> fuzzers;
    // With no parameters no thread starts, which also keeps the modulo by count from dividing by
    // zero. The seed is captured by value because the loop changes it; the rest is captured by
    // reference and must outlive the threads. Until they are joined only EXPECT is used: an ASSERT
    // would return early and destroy running threads, which ends the program.
    for (unsigned seed = 1; seed <= 2 && count > 0; ++seed)
        fuzzers.emplace_back([&, seed] {
            std::mt19937 random(seed);
            while (playing.load()) {
                ParameterInfo info{};
                plugin.controller->getParameterInfo(static_cast<int32>(random() % count), info);
                const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random);
                plugin.controller->setParamNormalized(info.id, value);
                String128 text{};
                plugin.controller->getParamStringByValue(info.id, value, text);
                plugin.controller->getParamNormalized(info.id);
            }
        });
    {
        HostBlock block(*plugin.component, 256);
        std::mt19937 random(3);
        for (int i = 0; i < 200; ++i) {
            ProcessData& data = block.prepare(256);
            HostParameterChanges changes;
            if (count > 0) {
                ParameterInfo info{};
                plugin.controller->getParameterInfo(static_cast<int32>(random() % count), info);
                // The point falls on a sample from 0 to 255, inside the block, and its value runs
                // from 0 to 1 with both ends possible (0/999 to 999/999).
                changes.add(info.id, {{static_cast<int32>(random() % 256), (random() % 1000) / 999.0}});
                data.inputParameterChanges = &changes;
            }
            EXPECT_EQ(plugin.processor->process(data), kResultOk);
            // The changes die with this pass of the loop, so the pointer to them must not stay in
            // the block's data.
            data.inputParameterChanges = nullptr;
            // On blocks 0, 50, 100 and 150 the waiting window messages are dispatched. This thread
            // created the window, so no other thread can do it, and the editor would otherwise get
            // no posted messages while playing.
            if (view && i % 50 == 0) {
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&message);
            }
        }
        EXPECT_EQ(block.unwrittenOutputs(), std::vector<std::string>{});
    }
    // The threads call the controller until the flag falls, so they are stopped and joined before
    // processing ends and the view is removed.
    playing.store(false);
    for (std::thread& fuzzer : fuzzers)
        fuzzer.join();
    plugin.processor->setProcessing(false);
    EXPECT_EQ(plugin.component->setActive(false), kResultOk);
    if (view)
        EXPECT_EQ(view->removed(), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Products, PluginvalSession, ::testing::ValuesIn(ConformanceProducts()), ProductLabel);

}  // namespace
}  // namespace Conformance
