/*
 * Checks how an instrument component answers arrangement requests and how its output buses and
 * side-chain reach the core. The request check starts a new component for each case, while the
 * block checks work on a component the caller has already made ready. Blocks come from guarded
 * buffers with known contents, and the test core's record of the last block is compared with them.
 * The block checks that expect the core to run set its processed channel count to 2 and put it
 * back to 0 at the end, since that core is shared.
 */
#include "matrix_support/instrument_matrix.h"

#include "setup_support/bus_listing.h"
#include "support/allocation_counter.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace LayoutMatrix {

namespace {

constexpr int32_t kSamples = 16;

uint64_t MainOutput(const InstrumentProduct& product) { return product.monoOutput ? 0x80000 : 0x3; }
int32_t MainChannels(const InstrumentProduct& product) { return product.monoOutput ? 1 : 2; }

// Compares the start of each channel only, input and output alike; a pointer into the middle of a
// buffer would not be recognised.
bool IsHostBuffer(const Block& block, const float* pointer)
{
    for (const auto* buses : {&block.inputs, &block.outputs})
        for (const auto& bus : *buses)
            for (int32_t c = 0; c < bus->channels(); ++c)
                if (bus->channel(c) == pointer)
                    return true;
    return false;
}

// Counts instead of asserting per sample, so a wrong channel gives one failure. The comparison is
// exact.
int32_t Mismatches(const float* channel, float expected)
{
    int32_t wrong = 0;
    for (int32_t i = 0; i < kSamples; ++i)
        wrong += channel[i] != expected;
    return wrong;
}

}  // namespace

CoreDescription InstrumentDescription(const InstrumentProduct& product)
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::Instrument, 1);
    description.setInt32(DescriptionField::StereoLayout, product.monoOutput ? 0 : 1);
    // The mono layout stays on for a stereo product too, yet the request table below still expects
    // a mono main output to be refused there.
    description.setInt32(DescriptionField::MonoLayout, 1);
    description.setUint32(DescriptionField::AuxInputCount, product.auxInputs);
    description.setInt32(DescriptionField::AuxInputsAsOneChannel, product.monoAuxiliary ? 1 : 0);
    description.setUint32(DescriptionField::AuxOutputCount, product.auxOutputs);
    return description;
}

void CheckInstrumentRequests(const InstrumentProduct& product, Host host)
{
    SCOPED_TRACE(host == Host::Reaper ? "in Reaper" : "in another host");
    struct Case {
        const char* what;
        std::optional<uint64_t> output;
        bool listsInputs;
        std::optional<int32_t> code;  // none: refused
    };
    // The channel format code expected after an accepted request: 0 for mono, 1 for stereo.
    const int32_t mainCode = product.monoOutput ? 0 : 1;
    const Case cases[] = {
        {"its buses", MainOutput(product), true, mainCode},
        {"its outputs alone", MainOutput(product), false, mainCode},
        {"another main output", product.monoOutput ? 0x3 : 0x80000, true, std::nullopt},
        {"a surround main output", 0x3F, true, std::nullopt},
        {"no output", std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new component for each case, so a format accepted by one request cannot hide a failure
        // in the next.
        Started started = Start(host);
        VST3Plugin& component = *started.component;
        using SetupTest::BusSeen;
        std::vector<BusSeen> outputs{
            {product.monoOutput ? "Mono Out" : "Stereo Out", static_cast<SpeakerArrangement>(MainOutput(product)), kMain,
             true}};
        // Auxiliary outputs count as main-type buses, unlike the side-chains below, and are
        // numbered from 1 in their names.
        for (uint32_t i = 0; i < product.auxOutputs; ++i)
            outputs.push_back({"Aux " + std::to_string(i + 1), 0x3, kMain, true});
        const std::vector<BusSeen> inputs(product.auxInputs, BusSeen{"Stereo Aux In", 0x3, kAux, false});

        const int32_t before = component.channelFormat();
        // Without a main output the auxiliary ones are left out as well: Ask would otherwise put a
        // stereo auxiliary first, in the main output's place, and the case would no longer test a
        // missing output.
        const tresult asked = Ask(component, std::nullopt, c.listsInputs ? product.auxInputs : 0, c.output,
                                  c.output ? product.auxOutputs : 0);
        EXPECT_EQ(asked, c.code ? kResultOk : kResultFalse);
        // A refusal must leave the format as it was, hence the fallback to the value read before
        // the request.
        EXPECT_EQ(component.channelFormat(), c.code.value_or(before));
        // An instrument's buses are never rebuilt by a request.
        EXPECT_EQ(SetupTest::Buses(component, kAudio, kOutput), outputs);
        EXPECT_EQ(SetupTest::Buses(component, kAudio, kInput), inputs);
        component.terminate();
    }
}

// The component must already be active, as nothing here activates it. outputBuses counts the main
// bus, so it runs from 1 to auxOutputs + 1.
void CheckInstrumentBlock(const InstrumentProduct& product, VST3Plugin& component, int32_t outputBuses)
{
    SCOPED_TRACE(testing::Message() << outputBuses << " output buses at channel format " << component.channelFormat());
    // Two channels even for a mono product, because the core is handed a stereo pair either way.
    Core().setProcessedChannels(2);
    Block block(kSamples);
    for (uint32_t i = 0; i < product.auxInputs; ++i)
        block.addInput(2);
    GuardedBus& main = block.addOutput(MainChannels(product));
    for (int32_t bus = 1; bus < outputBuses; ++bus)
        block.addOutput(2);
    Core().clearJournal();

    ASSERT_EQ(component.process(block.data()), kResultOk);
    ASSERT_EQ(Core().callCount(CoreOpcode::Process), 1);
    const std::optional<TestCoreBlock> seen = LastBlock();
    ASSERT_TRUE(seen);

    // The core gets a stereo pair, cleared; a mono bus is paired with a channel of the module's own.
    EXPECT_EQ(seen->main[0], main.channel(0));
    if (product.monoOutput) {
        EXPECT_NE(seen->main[1], nullptr);
        EXPECT_FALSE(IsHostBuffer(block, seen->main[1]));
        // Exactly the first slot's mark is expected. Mixing the pair down would bring in the
        // second channel's mark as well and fail here.
        EXPECT_EQ(Mismatches(main.channel(0), kTestCoreSlotMark), 0) << "the core's channel 0 as it is";
    } else {
        EXPECT_EQ(seen->main[1], main.channel(1));
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(Mismatches(main.channel(c), kTestCoreSlotMark * static_cast<float>(c + 1)), 0) << "channel " << c;
    }
    // Output buffers start out filled with -1, so zeros here mean they were cleared before the
    // core ran.
    EXPECT_EQ(seen->mainFirst[0], 0.0f);
    EXPECT_EQ(seen->mainFirst[1], 0.0f);

    EXPECT_EQ(seen->extraOutputCount, static_cast<int32_t>(product.auxOutputs));
    for (int32_t i = 0; i < static_cast<int32_t>(product.auxOutputs); ++i) {
        for (int32_t c = 0; c < 2; ++c) {
            // Extra output i belongs to host bus i + 1, as bus 0 is the main output. With 2 buses
            // and 3 auxiliary outputs, extra 0 has buffers while extras 1 and 2 get null pointers.
            if (i + 1 < outputBuses) {
                GuardedBus& aux = *block.outputs[static_cast<size_t>(i + 1)];
                EXPECT_EQ(seen->extra[i][c], aux.channel(c)) << "extra output " << i << " channel " << c;
                // Slot marks continue after the main pair: the first extra output carries marks 3
                // and 4, the second 5 and 6.
                EXPECT_EQ(Mismatches(aux.channel(c), kTestCoreSlotMark * static_cast<float>(2 + 2 * i + c + 1)), 0)
                    << "extra output " << i << " channel " << c;
            } else {
                EXPECT_EQ(seen->extra[i][c], nullptr) << "extra output " << i << " channel " << c;
            }
        }
    }

    EXPECT_EQ(seen->auxInputCount, static_cast<int32_t>(product.auxInputs));
    if (product.auxInputs > 0) {
        EXPECT_EQ(seen->auxChannels[0], product.monoAuxiliary ? 1 : 2);
        // An instrument has no main input, so its side-chain is input bus 0: first samples 1010
        // and 1020, or 1015 as one channel.
        const float first = product.monoAuxiliary ? (Signal(0, 0, 0) + Signal(0, 1, 0)) * 0.5f : Signal(0, 0, 0);
        EXPECT_EQ(seen->auxFirst[0][0], first);
        if (!product.monoAuxiliary)
            EXPECT_EQ(seen->aux[0][1], block.inputs[0]->channel(1));
    }
    EXPECT_TRUE(block.guardsIntact());
    Core().setProcessedChannels(0);
}

void CheckRefusedInstrumentBlocks(const InstrumentProduct& product, VST3Plugin& component)
{
    for (const int32_t channels : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "a main output of " << channels << " channels");
        Block block(kSamples);
        for (uint32_t i = 0; i < product.auxInputs; ++i)
            block.addInput(2);
        block.addOutput(channels);
        Core().clearJournal();
        // Edits to this structure last only until the next data() call, which rebuilds the bus
        // arrays; so the null array goes in afterwards.
        ProcessData& data = block.data();
        // Without channels the bus has no array; give it one so only the count is wrong.
        float* none[1] = {nullptr};
        if (channels == 0)
            data.outputs[0].channelBuffers32 = none;
        EXPECT_EQ(component.process(data), kResultFalse);
        // The refusal has to come before the core is called, not after it has processed something.
        EXPECT_EQ(Core().callCount(CoreOpcode::Process), 0);
        EXPECT_TRUE(block.guardsIntact());
    }
}

// Needs a product with a side-chain: one input bus is added without looking at auxInputs, and the
// first auxiliary entry is read below.
void CheckInPlaceSideChain(const InstrumentProduct& product, VST3Plugin& component)
{
    SCOPED_TRACE("a host that gives the side-chain and the main output the same buffers");
    Core().setProcessedChannels(2);
    Block block(kSamples);
    GuardedBus& sideChain = block.addInput(2);
    GuardedBus& main = block.addOutput(MainChannels(product));
    // A mono main output shares only the side-chain's channel 0; channel 1 keeps a buffer of its
    // own.
    for (int32_t c = 0; c < main.channels(); ++c)
        main.share(c, sideChain.channel(c));
    for (uint32_t i = 0; i < product.auxOutputs; ++i)
        block.addOutput(2);
    // Taken once and reused, because data() builds vectors and calling it inside the counted loop
    // below would itself allocate.
    ProcessData& data = block.data();
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass the host writes its side-chain signal again, as before every block.
        sideChain.fill([](int32_t c, int32_t i) { return Signal(0, c, i); });
        Core().clearJournal();
        ASSERT_EQ(component.process(data), kResultOk);
    }
    const std::optional<TestCoreBlock> seen = LastBlock();
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->auxInputCount, static_cast<int32_t>(product.auxInputs));
    // Clearing the shared output for the core wipes the host's side-chain. These values arrive
    // only if the signal was set aside first.
    if (product.monoAuxiliary) {
        EXPECT_EQ(seen->auxFirst[0][0], (Signal(0, 0, 0) + Signal(0, 1, 0)) * 0.5f);
    } else {
        EXPECT_EQ(seen->auxFirst[0][0], Signal(0, 0, 0));
        EXPECT_EQ(seen->auxFirst[0][1], Signal(0, 1, 0));
    }
    // The core's output still reaches the host in the shared buffers.
    EXPECT_EQ(Mismatches(main.channel(0), kTestCoreSlotMark), 0);

    // Counting starts after the three passes above, so this covers blocks on a component that is
    // already running, not its first one.
    AllocationCounter counter;
    for (int i = 0; i < 20; ++i)
        component.process(data);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_TRUE(block.guardsIntact());
    Core().setProcessedChannels(0);
}

}  // namespace LayoutMatrix
