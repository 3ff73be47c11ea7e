// Blocks the host makes longer than it announced, and side-chains it describes wrongly: each
// slice of an over-long block takes the parameter values of its own frames, and the module reads
// no more side-chain channels than the bus has.
#include <windows.h>

#include "effect_fixture.h"
#include "support/allocation_counter.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct Request {
    CoreOpcode opcode;
    int32_t index;  // SetParameterValue only
    float value;
    bool operator==(const Request& other) const
    {
        return opcode == other.opcode && index == other.index && value == other.value;
    }
};

void PrintTo(const Request& request, std::ostream* out)
{
    if (request.opcode == CoreOpcode::SetParameterValue)
        *out << "set " << request.index << " to " << request.value;
    else
        *out << "opcode " << static_cast<int32_t>(request.opcode);
}

std::vector<Request> ValuesAndBlocks()
{
    std::vector<Request> requests;
    for (const TestCoreCall& call : RequestsToCore()) {
        const auto opcode = static_cast<CoreOpcode>(call.opcode);
        if (opcode == CoreOpcode::SetParameterValue) {
            const auto record = call.recordAs<ParameterValueRecord>();
            requests.push_back({opcode, record.index, record.value});
        } else if (opcode == CoreOpcode::Process) {
            requests.push_back({opcode, 0, 0.0f});
        }
    }
    return requests;
}

// Slices of kMaxBlock: [0, 64), [64, 128), [128, 131). Gain is 0..10, Mix -1..1.
TEST_F(EffectProcess, EachSliceOfAnOverLongBlockTakesTheLastValueAtOrBeforeItsEnd)
{
    AudioBlock block(2 * kMaxBlock + 3);
    block.addInput(2);
    block.addOutput(2);
    HostParameterChanges changes;
    changes.add(0, {{0, 0.1}, {70, 0.5}, {100, 0.9}});  // nothing new in the last slice
    changes.add(1, {{-5, 0.0}, {200, 1.0}});           // before the block and past it
    ProcessData& data = block.data();
    data.inputParameterChanges = &changes;

    ASSERT_EQ(component_->process(data), kResultOk);

    const Request process{CoreOpcode::Process, 0, 0.0f};
    const std::vector<Request> expected{{CoreOpcode::SetParameterValue, 0, 1.0f},
                                        {CoreOpcode::SetParameterValue, 1, -1.0f},
                                        process,
                                        {CoreOpcode::SetParameterValue, 0, 9.0f},
                                        process,
                                        {CoreOpcode::SetParameterValue, 1, 1.0f},
                                        process};
    EXPECT_EQ(ValuesAndBlocks(), expected);

    for (int i = 0; i < 4; ++i)
        component_->process(data);
    AllocationCounter counter;
    for (int i = 0; i < 50; ++i)
        component_->process(data);
    EXPECT_EQ(counter.allocations(), 0u);
}

// A point on a slice's first frame is that slice's, not the one before it.
TEST_F(EffectProcess, APointOnASlicesFirstFrameBelongsToThatSlice)
{
    AudioBlock block(2 * kMaxBlock + 3);
    block.addInput(2);
    block.addOutput(2);
    HostParameterChanges changes;
    changes.add(0, {{0, 0.1}, {kMaxBlock, 0.5}, {2 * kMaxBlock, 0.9}});
    ProcessData& data = block.data();
    data.inputParameterChanges = &changes;

    ASSERT_EQ(component_->process(data), kResultOk);

    const Request process{CoreOpcode::Process, 0, 0.0f};
    const std::vector<Request> expected{{CoreOpcode::SetParameterValue, 0, 1.0f}, process,
                                        {CoreOpcode::SetParameterValue, 0, 5.0f}, process,
                                        {CoreOpcode::SetParameterValue, 0, 9.0f}, process};
    EXPECT_EQ(ValuesAndBlocks(), expected);
}

// A block that does not reach the core applies each queue's last point, as any block does.
TEST_F(EffectProcess, AnOverLongBlockThatCannotBeProcessedStillAppliesItsLastValues)
{
    AudioBlock block(2 * kMaxBlock + 3);
    block.addInput(2);
    block.addOutput(2);
    block.removeChannelArray(false, 0);
    HostParameterChanges changes;
    changes.add(0, {{0, 0.1}, {100, 0.9}});
    ProcessData& data = block.data();
    data.inputParameterChanges = &changes;

    EXPECT_EQ(component_->process(data), kResultFalse);
    EXPECT_EQ(ValuesAndBlocks(), (std::vector<Request>{{CoreOpcode::SetParameterValue, 0, 9.0f}}));
}

// The side-chain's two channel pointers end where the memory after them is no one's to read.
TEST_F(EffectProcess, ASideChainThatClaimsMoreChannelsThanItHasIsReadNoFurther)
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    auto* pages = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD previous = 0;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &previous));

    for (const int32 samples : {16, 2 * kMaxBlock + 3}) {
        SCOPED_TRACE(samples);
        AudioBlock block(samples);
        block.addInput(2);
        block.addInput(2);
        block.addOutput(2);
        float** sideChain = reinterpret_cast<float**>(pages + page) - 2;
        sideChain[0] = block.input(1, 0);
        sideChain[1] = block.input(1, 1);
        ProcessData& data = block.data();
        data.inputs[1].numChannels = 8;
        data.inputs[1].channelBuffers32 = sideChain;
        Core().clearJournal();

        ASSERT_EQ(component_->process(data), kResultOk);
        const ProcessRecord last = RequestsToCore(CoreOpcode::Process).back().recordAs<ProcessRecord>();
        EXPECT_EQ(last.auxInputChannels[0], 1);  // the mono mix of the bus's two channels
    }
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
