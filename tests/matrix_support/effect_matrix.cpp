/*
 * Drives one layout row through an effect component in a named host and checks the result from
 * both ends. CheckEffectRow starts the component and sends the arrangement request, then either
 * confirms that a refusal changed nothing or goes on to activate and process one block. CheckBlock
 * compares what the test core recorded with what the host's buffers hold, translating between core
 * slots and bus channels by speaker. The test core is shared state reached through Core(), so its
 * journal is cleared before each counted step and its processed channel count goes back to 0 at
 * the end.
 */
#include "matrix_support/effect_matrix.h"

#include <algorithm>

#include "setup_support/bus_listing.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace LayoutMatrix {

namespace {

constexpr int32_t kSamples = 16;

// A speaker that is not in the order gives order.size(), which callers use as an index unchecked,
// so both orders of a row must list the same speakers. In the 7.1 SDDS row speaker 5 is at 4 in
// core order and at 1 in bus order.
int32_t Position(const std::vector<int>& order, int speaker)
{
    return static_cast<int32_t>(std::find(order.begin(), order.end(), speaker) - order.begin());
}

// Row::channels() counts the core's channels, which is wrong for the input of the mono-to-stereo
// row: its core order has two speakers while its input bus has one channel.
int32_t InputChannels(const Row& row) { return row.input == 0x80000 ? 1 : row.channels(); }

void CheckBuses(VST3Plugin& component, const EffectProduct& product, const Row& row)
{
    using SetupTest::BusSeen;
    std::vector<BusSeen> inputs{{row.inputName, static_cast<SpeakerArrangement>(row.input), kMain, true}};
    // The side-chains are expected as stereo buses even when the core takes one channel; the
    // output list below holds the main bus alone, whatever auxOutputs says.
    inputs.insert(inputs.end(), product.auxInputs, BusSeen{"Stereo Aux In", 0x3, kAux, false});
    EXPECT_EQ(SetupTest::Buses(component, kAudio, kInput), inputs);
    EXPECT_EQ(SetupTest::Buses(component, kAudio, kOutput),
              (std::vector<BusSeen>{{row.outputName, static_cast<SpeakerArrangement>(row.output), kMain, true}}));
}

// What the core was handed and what came back to the host for one block through the row.
void CheckBlock(const EffectProduct& product, const Row& row, bool inPlace, Block& block)
{
    const int32_t channels = row.channels();
    const int32_t inputs = InputChannels(row);
    const std::optional<TestCoreBlock> seen = LastBlock();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->frameCount, kSamples);
    GuardedBus& input = *block.inputs[0];
    GuardedBus& output = *block.outputs[0];
    for (int32_t slot = 0; slot < channels; ++slot) {
        // Slot to speaker to bus channel: in the 7.0 row, slot 3 is speaker 8, which is at 5 in
        // bus order, so the core's slot 3 must point at output channel 5.
        const int32_t busChannel = Position(row.busOrder, row.coreOrder[static_cast<size_t>(slot)]);
        EXPECT_EQ(seen->main[slot], output.channel(busChannel)) << "core slot " << slot;
        // The core works in the output buffers, so they must already hold the input signal when it
        // reads them. The min makes both channels of the mono-to-stereo row expect input channel
        // 0.
        EXPECT_EQ(seen->mainFirst[slot], Signal(0, std::min(busChannel, inputs - 1), 0)) << "core slot " << slot;
    }
    for (int32_t c = 0; c < channels; ++c) {
        // The same mapping backwards. The core is expected to add a mark of its slot number plus
        // one to each sample, so a swapped pair shows up even where the input was the same on both
        // channels.
        const int32_t slot = Position(row.coreOrder, row.busOrder[static_cast<size_t>(c)]);
        int32_t wrong = 0;
        for (int32_t i = 0; i < kSamples; ++i)
            wrong += output.channel(c)[i] != Signal(0, std::min(c, inputs - 1), i) + kTestCoreSlotMark * (slot + 1);
        EXPECT_EQ(wrong, 0) << "output channel " << c << " (core slot " << slot << ")";
    }
    // In place, the input buffers are also output buffers and rightly hold processed samples, so
    // this applies to separate buffers only.
    for (int32_t c = 0; c < inputs && !inPlace; ++c)
        for (int32_t i = 0; i < kSamples; ++i)
            ASSERT_EQ(input.channel(c)[i], Signal(0, c, i)) << "input channel " << c << " was written";

    EXPECT_EQ(seen->auxInputCount, static_cast<int32_t>(product.auxInputs));
    if (product.auxInputs > 0) {
        GuardedBus& sideChain = *block.inputs[1];
        EXPECT_EQ(seen->auxChannels[0], product.monoAuxiliary ? 1 : 2);
        // One core channel gets the mean of the host's pair: on input bus 1 the first samples are
        // 2010 and 2020, which gives 2015.
        const float first = product.monoAuxiliary ? (Signal(1, 0, 0) + Signal(1, 1, 0)) * 0.5f : Signal(1, 0, 0);
        EXPECT_EQ(seen->auxFirst[0][0], first);
        for (int32_t i = 0; i < kSamples; ++i)
            ASSERT_EQ(sideChain.channel(0)[i], Signal(1, 0, i)) << "the host's side-chain was written";
    }
    // An effect has no auxiliary output buses: its extra outputs are there, with no buffers.
    EXPECT_EQ(seen->extraOutputCount, static_cast<int32_t>(product.auxOutputs));
    for (uint32_t i = 0; i < product.auxOutputs; ++i) {
        EXPECT_EQ(seen->extra[i][0], nullptr);
        EXPECT_EQ(seen->extra[i][1], nullptr);
    }
    EXPECT_TRUE(block.guardsIntact());
}

}  // namespace

CoreDescription EffectDescription(const EffectProduct& product)
{
    CoreDescription description = EveryRowOffered(BaseDescription());
    description.setUint32(DescriptionField::AuxInputCount, product.auxInputs);
    description.setInt32(DescriptionField::AuxInputsAsOneChannel, product.monoAuxiliary ? 1 : 0);
    description.setUint32(DescriptionField::AuxOutputCount, product.auxOutputs);
    description.setInt32(DescriptionField::SurroundInEveryHost, product.surroundInEveryHost ? 1 : 0);
    return description;
}

// The search result is dereferenced unchecked, so Rows() must keep its 0x63F entry. For 0xFF in
// Reaper that turns code 13 into code 12.
const Row& RowSelected(const Row& row, Host host)
{
    if (host != Host::Reaper || row.input != 0xFF)
        return row;
    return *std::find_if(Rows().begin(), Rows().end(), [](const Row& candidate) { return candidate.input == 0x63F; });
}

// Mono and stereo rows pass in both hosts. A surround row such as 5.1 (code 8) is refused only in
// Reaper, and only when the product does not set surroundInEveryHost.
bool Offered(const EffectProduct& product, const Row& row, Host host)
{
    return !row.surround() || product.surroundInEveryHost || host != Host::Reaper;
}

void CheckEffectRow(const EffectProduct& product, Host host, const Row& row, bool inPlace)
{
    SCOPED_TRACE(testing::Message() << "code " << row.code << " " << row.inputName << "/" << row.outputName
                                    << (host == Host::Reaper ? " in Reaper" : " in another host")
                                    << (inPlace ? ", in place" : ", separate buffers"));
    Started started = Start(host);
    VST3Plugin& component = *started.component;
    const int32_t formatBefore = component.channelFormat();
    // Drops the calls made during start-up, so that the count of 0 expected after a refusal
    // concerns this request alone.
    Core().clearJournal();
    const tresult asked = Ask(component, row.input, product.auxInputs, row.output, 0);
    if (!Offered(product, row, host)) {
        EXPECT_EQ(asked, kResultFalse);
        EXPECT_EQ(component.channelFormat(), formatBefore);
        EXPECT_EQ(Core().callCount(CoreOpcode::SetSampleRateAndFormat), 0);
        component.terminate();
        return;
    }
    // From here on the selected row decides names, channel counts and speaker orders, as it can
    // differ from the one asked for.
    const Row& selected = RowSelected(row, host);
    ASSERT_EQ(asked, kResultOk);
    EXPECT_EQ(component.channelFormat(), selected.code);
    CheckBuses(component, product, selected);

    Activate(component);
    Core().setProcessedChannels(selected.channels());
    Block block(kSamples);
    GuardedBus& input = block.addInput(InputChannels(selected));
    for (uint32_t i = 0; i < product.auxInputs; ++i)
        block.addInput(2);
    GuardedBus& output = block.addOutput(selected.channels());
    // Runs over the input's channels, so mono to stereo shares only channel 0 and output channel 1
    // keeps its own buffer.
    for (int32_t c = 0; inPlace && c < input.channels(); ++c)
        output.share(c, input.channel(c));
    Core().clearJournal();

    ASSERT_EQ(component.process(block.data()), kResultOk);
    ASSERT_EQ(Core().callCount(CoreOpcode::Process), 1);
    CheckBlock(product, selected, inPlace, block);

    Core().setProcessedChannels(0);
    component.setActive(false);
    component.terminate();
}

}  // namespace LayoutMatrix
