/*
 * Checks which setter calls on an open PluginHook lead to a request to the core, and what those
 * requests carry. A setter compares the new value with the one the hook holds and sends nothing
 * when they are equal, so the starting state given at opening matters. Each test clears the
 * journal once the hook is open, then makes its calls and reads back the requests.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hook/plugin_hook.h"
#include "hook_instance_fixture.h"

using namespace qvcore;

namespace {

using SetupRequestsTest = HookInstanceTest;

struct SetupCase {
    const char* name;
    std::function<void(PluginHook&)> calls;
    CoreOpcode opcode;
    // Counts requests of this opcode alone; others sent by the same calls are not noticed.
    int expectedCount;
};

// The hook opens at 44100 with format 1, inactive and without a channel name. Repeating one of
// those values therefore sends nothing, while changing the format alone is enough for a request.
// An absent name and an empty one are different values, so going from none to "" counts as a
// change.
TEST_F(SetupRequestsTest, EachChangeIsSentOnce)
{
    const std::vector<SetupCase> cases = {
        {"same rate and format twice",
         [](PluginHook& hook) {
             hook.setSampleRateAndFormat(0, 96000.0f, 2);
             hook.setSampleRateAndFormat(0, 96000.0f, 2);
         },
         CoreOpcode::SetSampleRateAndFormat, 1},
        {"rate and format as opened", [](PluginHook& hook) { hook.setSampleRateAndFormat(0, 44100.0f, 1); },
         CoreOpcode::SetSampleRateAndFormat, 0},
        {"format alone changes", [](PluginHook& hook) { hook.setSampleRateAndFormat(0, 44100.0f, 2); },
         CoreOpcode::SetSampleRateAndFormat, 1},
        {"activate twice",
         [](PluginHook& hook) {
             hook.activate();
             hook.activate();
         },
         CoreOpcode::SetActive, 1},
        {"deactivate while inactive", [](PluginHook& hook) { hook.deactivate(); }, CoreOpcode::SetActive, 0},
        {"activate then deactivate",
         [](PluginHook& hook) {
             hook.activate();
             hook.deactivate();
         },
         CoreOpcode::SetActive, 2},
        {"absent channel name again", [](PluginHook& hook) { hook.setChannelName(std::nullopt); },
         CoreOpcode::ChannelNameChanged, 0},
        {"equal channel name",
         [](PluginHook& hook) {
             hook.setChannelName(std::string("Bass"));
             hook.setChannelName(std::string("Bass"));
         },
         CoreOpcode::ChannelNameChanged, 1},
        {"present to absent",
         [](PluginHook& hook) {
             hook.setChannelName(std::string("Bass"));
             // Drops the request made by setting "Bass", so the expected count of 1 belongs to the
             // removal.
             Core().clearJournal();
             hook.setChannelName(std::nullopt);
         },
         CoreOpcode::ChannelNameChanged, 1},
        {"empty name is a name", [](PluginHook& hook) { hook.setChannelName(std::string()); },
         CoreOpcode::ChannelNameChanged, 1},
    };
    for (const SetupCase& c : cases) {
        // A new hook for each case, so that no case starts from values the one before has set.
        PluginHook hook(44100.0f, 1, false);
        Core().clearJournal();
        c.calls(hook);
        EXPECT_EQ(Core().callCount(c.opcode), c.expectedCount) << c.name;
    }
}

TEST_F(SetupRequestsTest, SampleRateAndFormatReachCoreAndProcess)
{
    PluginHook hook(44100.0f, 1, false);
    Core().clearJournal();
    hook.setSampleRateAndFormat(3, 88200.0f, 2);
    // These two values are read through free functions and not through the hook: a change is also
    // published outside the instance.
    EXPECT_EQ(LastSampleRate().load(), 88200.0f);
    EXPECT_EQ(LastChannelFormat().load(), 2);
    const auto requests = RequestsToCore();
    ASSERT_EQ(requests.size(), 1u);
    // The first argument becomes the request's arg; the rate and format travel in the record.
    EXPECT_EQ(requests[0].arg, 3u);
    EXPECT_EQ(requests[0].instance, hook.coreInstance());
    const auto record = requests[0].recordAs<SampleRateAndFormatRecord>();
    EXPECT_EQ(record.sampleRate, 88200.0f);
    EXPECT_EQ(record.channelFormat, 2);
}

TEST_F(SetupRequestsTest, ActivationCarriesItsFlag)
{
    PluginHook hook(44100.0f, 1, false);
    Core().clearJournal();
    hook.activate();
    hook.deactivate();
    const auto requests = RequestsToCore();
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].arg, 0u);
        // Both directions use the same opcode, so the flag in the record is what tells them apart:
        // 1 for the first request, 0 for the second.
        EXPECT_EQ(requests[i].recordAs<ActiveRecord>().active, i == 0 ? 1 : 0);
    }
}

TEST_F(SetupRequestsTest, ChannelNameChangeCarriesNoRecord)
{
    PluginHook hook(44100.0f, 1, false);
    Core().clearJournal();
    hook.setChannelName(std::string("Lead"));
    const auto requests = RequestsToCore();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arg, 1u);
    // The request says that the name changed but does not carry it. A core that wants the text
    // asks for it through the GetChannelName callback, so the hook must store the name before
    // sending this.
    EXPECT_EQ(requests[0].recordSize, 0u);
}

}  // namespace
