#include <vector>

#include "component_support/component_harness.h"

using namespace qvcore;

namespace {

class ComponentLifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
    void SetUp() override { Core().clearJournal(); }
};

std::vector<CoreOpcode> Opcodes(const std::vector<TestCoreCall>& calls)
{
    std::vector<CoreOpcode> opcodes;
    for (const TestCoreCall& call : calls)
        opcodes.push_back(static_cast<CoreOpcode>(call.opcode));
    return opcodes;
}

TEST_F(ComponentLifetime, ConstructionOpensAsksParametersAndLatencyDestructionTerminatesThenCloses)
{
    // The latency has to be in place before the component is made, because construction is when it
    // is asked for.
    const int32_t latency = 64;
    Core().setRecordBytes(CoreOpcode::GetLatency, 0, &latency, sizeof latency);
    {
        Steinberg::IPtr<VST3Plugin> component = MakeComponent();
        EXPECT_EQ(component->getLatencySamples() , 64u);
        const std::vector<TestCoreCall> requests = RequestsToCore();
        EXPECT_EQ(Opcodes(requests), (std::vector<CoreOpcode>{CoreOpcode::OpenInstance, CoreOpcode::GetParameterCount,
                                                               CoreOpcode::GetLatency}));
        EXPECT_EQ(requests.back().arg, 1u);
        Core().clearJournal();
    }
    // Leaving the scope dropped the last reference, so these requests come from destruction alone.
    EXPECT_EQ(Opcodes(RequestsToCore()), (std::vector<CoreOpcode>{CoreOpcode::Terminate, CoreOpcode::CloseInstance}));
}

}  // namespace
