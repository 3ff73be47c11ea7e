// A hook instance in a program that names no core: the user is told once, and the instance
// answers every request with failure without bringing the host down.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hook/plugin_hook.h"
#include "qvcore/hook_callback_records.h"
#include "support/message_box_watcher.h"

using namespace qvcore;

extern "C" int32_t PluginHookCallback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

namespace {

TEST(HookWithoutCore, TellsTheUserOnceAndFailsEveryRequest)
{
    MessageBoxWatcher boxes;
    PluginHook hook(44100.0f, 1, false);
    const std::vector<CapturedBox> shown = boxes.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Fatal Error");
    EXPECT_EQ(shown[0].text.rfind("One of the files this plug-in needs cannot be found", 0), 0u) << shown[0].text;

    EXPECT_FALSE(hook.hasCore());
    EXPECT_EQ(hook.description(), nullptr);
    EXPECT_EQ(hook.coreInstance(), nullptr);
    EXPECT_EQ(hook.getIndexedValue(3), 0);
    EXPECT_EQ(hook.getIndexedText(3, 1), "");
    EXPECT_FALSE(hook.getPluginState());
    const std::array<uint8_t, 12> header{};
    EXPECT_FALSE(hook.setPluginState(header.data(), header.size()));
    std::array<float*, 2> channels{};
    hook.enqueueHostMidiEvent({0x90407F00, 0});
    EXPECT_NE(hook.process(64, channels.data(), nullptr, nullptr, 0), 0);
    hook.setSampleRateAndFormat(0, 48000.0f, 1);
    hook.activate();
    hook.setChannelName(std::string("Bass"));

    // The core may still reach the instance through the callback; it answers as a plain hook.
    ChannelNameRecord name{};
    EXPECT_EQ(PluginHookCallback(1100, static_cast<int32_t>(HookOpcode::GetChannelName), 0, &hook, &name), 0);
    EXPECT_EQ(name.known, 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

}  // namespace
