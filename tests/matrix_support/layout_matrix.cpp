/*
 * Holds the table of channel layouts and the tools the matrix checks share: guarded buffers, a
 * block in the host's form, a recognisable test signal and the steps of a host session. Checks
 * call Start, then Ask while the component is still inactive, then Activate, and pass
 * Block::data() to process. Signal fills the inputs, so an expected value can be recomputed from
 * bus, channel and sample instead of being stored. GuardedBus keeps its own storage apart from the
 * pointers it hands out, which is what lets two buses share a buffer.
 */
#include "matrix_support/layout_matrix.h"

#include <algorithm>
#include <cstring>

#include "pluginterfaces/base/ipluginbase.h"

using namespace qvcore;

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace LayoutMatrix {

// Built on the first call and kept, so references to rows stay valid. Code 1 appears twice, for
// mono and stereo input, so a code alone does not identify a row. Both orders of a row must hold
// the same speakers, and the core order also sets the channel count.
const std::vector<Row>& Rows()
{
    // Speakers: 1 M, 3 S, 4 L, 5 R, 6 C, 7 LFE, 8 Ls, 9 Rs, 10 Sl, 11 Sr, 12 Lc, 13 Rc, 14 Tsl, 15 Tsr.
    static const std::vector<Row> rows = {
        {0, 0x80000, 0x80000, 1200, "Mono In", "Mono Out", {1}, {1}},
        {1, 0x80000, 0x3, 1204, "Mono In", "Stereo Out", {4, 5}, {4, 5}},
        {1, 0x3, 0x3, 1208, "Stereo In", "Stereo Out", {4, 5}, {4, 5}},
        {3, 0x7, 0x7, 1212, "LRC In", "LRC Out", {4, 5, 6}, {4, 5, 6}},
        {4, 0x103, 0x103, 1216, "LRS In", "LRS Out", {4, 5, 3}, {4, 5, 3}},
        {5, 0x107, 0x107, 1220, "LRCS In", "LRCS Out", {4, 5, 6, 3}, {4, 5, 6, 3}},
        {6, 0x33, 0x33, 1224, "Quad In", "Quad Out", {4, 5, 10, 11}, {4, 5, 10, 11}},
        {7, 0x37, 0x37, 1228, "5.0 In", "5.0 Out", {4, 5, 6, 8, 9}, {4, 5, 6, 8, 9}},
        {8, 0x3F, 0x3F, 1232, "5.1 In", "5.1 Out", {4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9}},
        {9, 0x637, 0x637, 1236, "7.0 In", "7.0 Out", {4, 5, 6, 8, 9, 10, 11}, {4, 5, 6, 10, 11, 8, 9}},
        {10, 0xF7, 0xF7, 1240, "7.0 SDDS In", "7.0 SDDS Out", {4, 12, 6, 13, 5, 8, 9}, {4, 5, 6, 8, 9, 12, 13}},
        {11, 0x3000637, 0x3000637, 1252, "7.0.2 In", "7.0.2 Out", {4, 5, 6, 8, 9, 10, 11, 14, 15},
         {4, 5, 6, 10, 11, 8, 9, 14, 15}},
        {12, 0x63F, 0x63F, 1244, "7.1 In", "7.1 Out", {4, 5, 6, 7, 8, 9, 10, 11}, {4, 5, 6, 7, 10, 11, 8, 9}},
        {13, 0xFF, 0xFF, 1256, "7.1 SDDS In", "7.1 SDDS Out", {4, 12, 6, 13, 5, 8, 9, 7}, {4, 5, 6, 7, 8, 9, 12, 13}},
        {14, 0x300063F, 0x300063F, 1248, "9.1 In", "9.1 Out", {4, 5, 6, 7, 8, 9, 10, 11, 14, 15},
         {4, 5, 6, 7, 10, 11, 8, 9, 14, 15}},
    };
    return rows;
}

// Each row has its own flag, even the two with code 1 (1204 and 1208), so both of those inputs are
// offered.
CoreDescription EveryRowOffered(CoreDescription description)
{
    for (const Row& row : Rows())
        description.setInt32(row.flag, 1);
    return description;
}

GuardedBus::GuardedBus(int32_t channels, int32_t samples) : samples_(samples)
{
    // Each buffer has 8 guard samples before and after the usable part: for 16 samples it holds 32
    // floats, and the channel pointer starts at index 8. With 0 channels there are no buffers and
    // pointers() returns null.
    for (int32_t c = 0; c < channels; ++c)
        storage_.emplace_back(static_cast<size_t>(samples + 2 * kGuardSamples), kGuard);
    for (std::vector<float>& buffer : storage_)
        pointers_.push_back(buffer.data() + kGuardSamples);
}

// Looks at the storage, not the pointers, so a shared channel is covered by the bus that owns its
// buffer. Writes more than 8 samples outside the block go unseen.
bool GuardedBus::guardsIntact() const
{
    for (const std::vector<float>& buffer : storage_) {
        const auto guard = [](float sample) { return sample == kGuard; };
        if (!std::all_of(buffer.begin(), buffer.begin() + kGuardSamples, guard) ||
            !std::all_of(buffer.end() - kGuardSamples, buffer.end(), guard))
            return false;
    }
    return true;
}

GuardedBus& Block::addInput(int32_t channels)
{
    inputs.push_back(std::make_unique<GuardedBus>(channels, samples));
    // The bus number in the signal is the position in inputs, so the order of addInput calls
    // matters. The returned reference survives later additions, since each bus is held by its own
    // pointer.
    const auto bus = static_cast<int32_t>(inputs.size() - 1);
    inputs.back()->fill([bus](int32_t c, int32_t i) { return Signal(bus, c, i); });
    return *inputs.back();
}

GuardedBus& Block::addOutput(int32_t channels)
{
    outputs.push_back(std::make_unique<GuardedBus>(channels, samples));
    // A start value that is neither silence nor input signal, so a channel left untouched differs
    // from one that was cleared.
    outputs.back()->fill([](int32_t, int32_t) { return -1.0f; });
    return *outputs.back();
}

// Rebuilds the bus arrays on each call, so call it again after adding a bus. A later share() is
// seen without that, because each entry points at the bus's own pointer array. The result refers
// to members of this Block and must not outlive it.
ProcessData& Block::data()
{
    const auto buffersOf = [](std::vector<std::unique_ptr<GuardedBus>>& buses) {
        std::vector<AudioBusBuffers> buffers;
        for (auto& bus : buses) {
            AudioBusBuffers buffer{};
            buffer.numChannels = bus->channels();
            buffer.channelBuffers32 = bus->pointers();
            buffers.push_back(buffer);
        }
        return buffers;
    };
    inputBuffers_ = buffersOf(inputs);
    outputBuffers_ = buffersOf(outputs);
    data_.symbolicSampleSize = kSample32;
    data_.numSamples = samples;
    data_.numInputs = static_cast<int32>(inputBuffers_.size());
    data_.numOutputs = static_cast<int32>(outputBuffers_.size());
    // A side without buses is passed as a null array with a count of 0.
    data_.inputs = inputBuffers_.empty() ? nullptr : inputBuffers_.data();
    data_.outputs = outputBuffers_.empty() ? nullptr : outputBuffers_.data();
    return data_;
}

bool Block::guardsIntact() const
{
    const auto intact = [](const std::unique_ptr<GuardedBus>& bus) { return bus->guardsIntact(); };
    return std::all_of(inputs.begin(), inputs.end(), intact) && std::all_of(outputs.begin(), outputs.end(), intact);
}

// Signal(1, 0, 2) is 2000 + 10 + 0.5 = 2010.5. Values stay distinct for fewer than 40 samples and
// 100 channels, and quarter steps are exact in float, so tests can compare with ==.
float Signal(int32_t bus, int32_t channel, int32_t sample)
{
    return 1000.0f * static_cast<float>(bus + 1) + 10.0f * static_cast<float>(channel + 1) +
           0.25f * static_cast<float>(sample);
}

std::optional<TestCoreBlock> LastBlock()
{
    TestCoreBlock block{};
    if (!Core().lastBlock(&block))
        return std::nullopt;
    return block;
}

// The two hosts differ only in the name they report. The component is initialised but not active,
// which leaves room for an arrangement request; the caller must terminate it. In Started the
// component is declared after the host and so is released first.
Started Start(Host host)
{
    Started started{std::make_unique<SetupTest::NamedHost>(
                        host == Host::Reaper ? std::u16string(u"REAPER") : std::u16string(u"Some Host")),
                    MakeComponent()};
    EXPECT_EQ(started.component->initialize(started.host.get()), kResultOk);
    return started;
}

void Activate(VST3Plugin& component)
{
    // VST 3 takes the processing setup only while the component is inactive, so this comes before
    // setActive. Blocks may then be up to 32 samples long.
    ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 48000.0};
    EXPECT_EQ(component.setupProcessing(setup), kResultOk);
    EXPECT_EQ(component.setActive(true), kResultOk);
}

tresult Ask(VST3Plugin& component, std::optional<uint64_t> input, uint32_t auxInputs, std::optional<uint64_t> output,
            uint32_t auxOutputs)
{
    // The main bus goes first because its place in the list is its bus index. An input of 0x3 with
    // one auxiliary sends {0x3, 0x3}; without a main bus the auxiliaries move up to index 0.
    std::vector<SpeakerArrangement> inputs;
    std::vector<SpeakerArrangement> outputs;
    if (input)
        inputs.push_back(*input);
    inputs.insert(inputs.end(), auxInputs, 0x3);
    if (output)
        outputs.push_back(*output);
    outputs.insert(outputs.end(), auxOutputs, 0x3);
    return component.setBusArrangements(inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
                                        outputs.empty() ? nullptr : outputs.data(),
                                        static_cast<int32>(outputs.size()));
}

void CheckControllerClass()
{
    // The factory function returns a reference the caller owns, so owned() takes it over without
    // adding another.
    IPtr<IPluginFactory> factory = owned(GetPluginFactory());
    ASSERT_TRUE(factory);
    std::optional<FUID> listed;
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) == kResultOk &&
            std::strcmp(info.category, "Component Controller Class") == 0)
            listed = FUID::fromTUID(info.cid);
    }
    // The component is asked without being initialised, so its answer cannot depend on a host.
    IPtr<VST3Plugin> component = MakeComponent();
    TUID named{};
    if (listed) {
        ASSERT_EQ(component->getControllerClassId(named), kResultOk);
        EXPECT_EQ(FUID::fromTUID(named), *listed);
    } else {
        EXPECT_EQ(component->getControllerClassId(named), kResultFalse);
    }
}

}  // namespace LayoutMatrix
