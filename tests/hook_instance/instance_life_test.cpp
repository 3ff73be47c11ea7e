/*
 * Follows a PluginHook from its opening request to its closing one and checks what the core
 * receives on the way. Constructing the hook sends OpenInstance and destroying it sends
 * CloseInstance, so tests that look at the close end the hook's life first and read the journal
 * afterwards. The other tests check values taken over at opening, text the core returns and the
 * timing of editor requests.
 */
#include <cstring>
#include <memory>
#include <string>

#include "hook/plugin_hook.h"
#include "qvcore/instance_records.h"
#include "hook_instance_fixture.h"

using namespace qvcore;

extern "C" int32_t PluginHookCallback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

using InstanceLifeTest = HookInstanceTest;

TEST_F(InstanceLifeTest, OpensWithTheFullRecordAndClosesLast)
{
    auto hook = std::make_unique<PluginHook>(48000.0f, 1, true);
    // Saved now, because the hook is gone by the time the close request is compared with it.
    void* const coreInstance = hook->coreInstance();
    ASSERT_NE(coreInstance, nullptr);
    hook->activate();
    hook.reset();

    const auto requests = RequestsToCore();
    // Open, activate and close. The hook is destroyed while still active, and no separate
    // deactivation is sent before the close.
    ASSERT_EQ(requests.size(), 3u);
    const TestCoreCall& open = requests.front();
    EXPECT_EQ(open.opcode, static_cast<int32_t>(CoreOpcode::OpenInstance));
    EXPECT_EQ(open.magic, 1100);
    EXPECT_EQ(open.arg, 1u);
    // The core's instance does not exist until this request has been answered, so there is none to
    // pass.
    EXPECT_EQ(open.instance, nullptr);
    ASSERT_EQ(open.recordSize, sizeof(OpenInstanceRecord));
    const auto record = open.recordAs<OpenInstanceRecord>();
    EXPECT_EQ(record.hookCallback, &PluginHookCallback);
    EXPECT_NE(record.hook, nullptr);
    EXPECT_TRUE(EndsWith(record.corePath, "test_core.dll")) << record.corePath;
    EXPECT_STREQ(record.coreConfig, kCoreConfig);
    EXPECT_STREQ(record.shortName, kShortName);
    EXPECT_EQ(record.formatCode, 11);
    EXPECT_NE(record.instanceHandle, nullptr);
    EXPECT_EQ(record.sampleRate, 48000.0f);
    EXPECT_EQ(record.channelFormat, 1);
    EXPECT_EQ(record.scanning, 1);
    EXPECT_EQ(record.zero, 0);
    // Every byte after each text's terminator is zero: the record starts zero-filled.
    const size_t pathLength = std::strlen(record.corePath);
    // Starts at the terminator itself and runs to the end of the array, so leftovers behind the
    // path would be caught.
    for (size_t at = pathLength; at < sizeof record.corePath; ++at) {
        ASSERT_EQ(record.corePath[at], 0) << at;
    }

    EXPECT_EQ(requests[1].opcode, static_cast<int32_t>(CoreOpcode::SetActive));
    EXPECT_EQ(requests[1].instance, coreInstance);
    const TestCoreCall& close = requests.back();
    EXPECT_EQ(close.opcode, static_cast<int32_t>(CoreOpcode::CloseInstance));
    EXPECT_EQ(close.arg, 1u);
    EXPECT_EQ(close.instance, coreInstance);
    EXPECT_EQ(close.recordSize, 0u);
}

TEST_F(InstanceLifeTest, TakesWhatTheConfigurationAndDescriptionSay)
{
    PluginHook hook(44100.0f, 1, false);
    EXPECT_TRUE(hook.hasCore());
    EXPECT_TRUE(hook.monoAuxiliary());
    EXPECT_FALSE(hook.fixedChannelFormat());
    EXPECT_EQ(hook.mediaList(), std::vector<std::string>{"Factory"});
    EXPECT_EQ(RequestsToCore().front().recordAs<OpenInstanceRecord>().scanning, 0);
}

// A core that leaves the handle unwritten still gets its close request, with a null instance, so
// opening and closing stay paired.
TEST_F(InstanceLifeTest, CarriesNullWhenTheCoreWroteNoInstanceHandle)
{
    Core().setWritesInstanceHandle(false);
    {
        PluginHook hook(44100.0f, 1, false);
        EXPECT_EQ(hook.coreInstance(), nullptr);
    }
    const auto requests = RequestsToCore();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().opcode, static_cast<int32_t>(CoreOpcode::CloseInstance));
    EXPECT_EQ(requests.back().instance, nullptr);
}

struct IndexedTextCase {
    int32_t answer;
    std::string expected;
};

// The core puts "Bright" in the record for both answers. With answer 0 the hook must return an
// empty string all the same, which shows that the answer decides and not the record's content.
TEST_F(InstanceLifeTest, IndexedTextOnlyWhenTheCoreAnswersNonzero)
{
    for (const IndexedTextCase& c : {IndexedTextCase{0, ""}, IndexedTextCase{1, "Bright"}}) {
        PluginHook hook(44100.0f, 1, false);
        Core().setAnswer(CoreOpcode::GetIndexedText, c.answer);
        // The text goes in at byte 4 of the record; 7 bytes are six letters and the terminator.
        Core().setRecordBytes(CoreOpcode::GetIndexedText, 4, "Bright", 7);
        EXPECT_EQ(hook.getIndexedText(3, 9), c.expected) << "answer " << c.answer;
        const auto requests = RequestsToCore();
        const TestCoreCall& request = requests.back();
        // The first argument travels as the request's arg, the second inside the record.
        EXPECT_EQ(request.arg, 3u);
        EXPECT_EQ(request.recordAs<IndexedTextRecord>().value, 9);
    }
}

// Both kinds are forwarded to the core, hence the count of 2, but the duration stays 0 after
// Opened and is set by Open.
TEST_F(InstanceLifeTest, OnlyAnEditorOpenIsTimed)
{
    PluginHook hook(44100.0f, 1, false);
    EditorRequestRecord opened{};
    opened.kind = static_cast<int32_t>(EditorRequestKind::Opened);
    hook.editorRequest(opened);
    EXPECT_EQ(hook.editorOpenDuration(), 0.0f);
    EditorRequestRecord open{};
    open.kind = static_cast<int32_t>(EditorRequestKind::Open);
    hook.editorRequest(open);
    EXPECT_GT(hook.editorOpenDuration(), 0.0f);
    EXPECT_EQ(Core().callCount(CoreOpcode::EditorRequest), 2);
}

}  // namespace
