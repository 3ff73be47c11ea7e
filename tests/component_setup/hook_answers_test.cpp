#include <vector>

#include "component_support/component_harness.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "setup_support/hook_calls.h"

using namespace qvcore;

using namespace Steinberg;
using SetupTest::CallHookDuringInitialize;

namespace {

class ComponentHookAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
    void TearDown() override { component->terminate(); }

    // The hook is called from within initialize, so a test can use this once per component. The
    // returned list holds the recorded calls with their results and the records as the component
    // left them.
    template <typename Record>
    std::vector<TestCoreCall> callDuringInitialize(HookOpcode opcode, const Record& record)
    {
        return CallHookDuringInitialize(opcode, record, [this] { ASSERT_EQ(component->initialize(&host), kResultOk); });
    }

    Vst::HostApplication host;
    IPtr<VST3Plugin> component = MakeComponent();
};

struct Opcode21Case {
    int32_t requestCode;
    int32_t answer;
};

class ComponentHookOpcode21 : public ComponentHookAnswers, public ::testing::WithParamInterface<Opcode21Case> {};

TEST_P(ComponentHookOpcode21, AnswersByRequestCode)
{
    // The second and third fields are the same in every case, so a different answer can only come
    // from the request code.
    const HookOpcode21Record record{GetParam().requestCode, 3, 99};
    const std::vector<TestCoreCall> calls = callDuringInitialize(HookOpcode::Opcode21, record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].result, GetParam().answer);
}

// The two codes answered with 7 are neighbours. The codes directly below and above them, and zero,
// get 5, which pins down both ends of the range.
INSTANTIATE_TEST_SUITE_P(Codes, ComponentHookOpcode21,
                         ::testing::Values(Opcode21Case{0x70400003, 7}, Opcode21Case{0x70400004, 7},
                                           Opcode21Case{0x70400002, 5}, Opcode21Case{0x70400005, 5},
                                           Opcode21Case{0, 5}));

TEST_F(ComponentHookAnswers, Opcode10WritesOneAndSucceeds)
{
    const std::vector<TestCoreCall> calls = callDuringInitialize(HookOpcode::Opcode10, HookOpcode10Record{0});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].result, static_cast<int32_t>(HookResult::Done));
    EXPECT_EQ(calls[0].recordAs<HookOpcode10Record>().answer, 1);
}

// The answer starts at 1, so zero has to be written by the hook.
TEST_F(ComponentHookAnswers, Opcode16AnswersFalse)
{
    HookOpcode16Record record{};
    record.answer = 1;
    const std::vector<TestCoreCall> calls = callDuringInitialize(HookOpcode::Opcode16, record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].recordAs<HookOpcode16Record>().answer, 0);
}

// Going in as 0, 5, 5 and coming out as 1, 0, 2 means that all three fields were written.
TEST_F(ComponentHookAnswers, Opcode17FillsTrueZeroTwo)
{
    const std::vector<TestCoreCall> calls = callDuringInitialize(HookOpcode::Opcode17, HookOpcode17Record{0, 5, 5});
    ASSERT_EQ(calls.size(), 1u);
    const HookOpcode17Record reply = calls[0].recordAs<HookOpcode17Record>();
    EXPECT_EQ(reply.flag, 1);
    EXPECT_EQ(reply.first, 0);
    EXPECT_EQ(reply.second, 2);
}

}  // namespace
