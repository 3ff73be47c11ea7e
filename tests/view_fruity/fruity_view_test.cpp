// In FruityWrapper the host passes keys and the mouse wheel to the view, which hands them to the
// core. The editor here is not resizable and the core does not describe the product, so the
// window class is named for an unknown product.
#include <optional>

#include "sdk/base/keycodes.h"
#include "setup_support/named_host.h"
#include "util/utf.h"
#include "view_support/view_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace ViewTest;

namespace {

CoreDescription FixedSizeEditor()
{
    // The size is set but nothing here enables resizing, which the refusal test relies on. The
    // opening test finds the same 500 by 200 as the client size of the child window.
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::DefaultEditorWidth, 500);
    description.setInt32(DescriptionField::DefaultEditorHeight, 200);
    return description;
}

class FruityView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseProgramAsModule();
        DescribeCoreOnce(FixedSizeEditor());
    }

    void SetUp() override
    {
        // The component meets the named host before the view is attached, since attaching opens
        // the editor and tells the core which host it runs in. The journal is cleared last, so a
        // test sees only the calls it causes itself.
        ASSERT_EQ(component->initialize(&application), kResultOk);
        ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
        Core().clearJournal();
    }
    // Scripted record bytes would reach into the next test.
    void TearDown() override
    {
        view->removed();
        component->terminate();
        Core().reset();
        // The suite setup describes the core only once, so the description is given again after
        // the reset for the next test to start from.
        const CoreDescription description = FixedSizeEditor();
        Core().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    }

    // Each test gets a fresh set of these members. The view is built from the component, so the
    // component must be declared before it.
    SetupTest::NamedHost application{u"Fruity Wrapper"};
    HostWindow host;
    IPtr<VST3Plugin> component = MakeComponent();
    IPtr<VST3Editor> view = MakeView(component);
};

TEST_F(FruityView, OpensTheInterfaceTellingTheCoreItIsFruityWrapperInAClassOfAnUnknownProduct)
{
    // The opening request made in SetUp is already cleared from the journal, so the view is taken
    // off and attached again to record a new one.
    view->removed();
    Core().clearJournal();
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    // Without this flag, a journal holding no Open request would skip the checks in the loop and
    // the test would pass.
    bool opened = false;
    for (const EditorRequestRecord& record : EditorRequests()) {
        if (record.kind == static_cast<int32_t>(EditorRequestKind::Open)) {
            opened = true;
            // The field is inverted: 0 says that the host is FruityWrapper.
            EXPECT_EQ(record.notFruityWrapper, 0);
            EXPECT_EQ(record.hostCode, 0);
        }
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(Util::ToUtf8(ClassNameOf(host.child()).c_str()).rfind("Qv_Unknown_v0_f11_Window.", 0), 0u);
    EXPECT_EQ(ClientSize(host.child()), (Size{500, 200}));
}

TEST_F(FruityView, AFixedSizeEditorRefusesResizingWithoutAskingTheCore)
{
    EXPECT_EQ(view->canResize(), kResultFalse);
    // The proposal differs from the fixed size on purpose. The right edge still being 600
    // afterwards shows that the view refused without rewriting the rectangle.
    ViewRect proposed(0, 0, 600, 300);
    EXPECT_EQ(view->checkSizeConstraint(&proposed), kInvalidArgument);
    EXPECT_EQ(proposed.right, 600);
    EXPECT_TRUE(EditorRequests().empty());
}

TEST_F(FruityView, KeysAreNotForwardedBeforeTheViewIsAttached)
{
    // A second view on the same component that is never attached. The fixture's own view gets no
    // input here, so both call counts must stay at zero.
    IPtr<VST3Editor> detached = MakeView(component);
    EXPECT_EQ(detached->onKeyDown(0, KEY_F1, 0), kResultFalse);
    EXPECT_EQ(detached->onWheel(1.0f), kResultFalse);
    EXPECT_EQ(Core().callCount(CoreOpcode::KeyEvent), 0);
    EXPECT_EQ(Core().callCount(CoreOpcode::WheelEvent), 0);
}

// One row holds what the host passes in and what the core's record must then carry.
struct KeyCase {
    char16 character;
    int16 keyCode;
    int16 modifiers;
    std::optional<int32_t> virtualKey;  // none: not forwarded
    int32_t coreModifiers;
};

class FruityKey : public FruityView, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FruityKey, ReachesTheCoreAsItsWindowsKeyWithTranslatedModifiers)
{
    const KeyCase& key = GetParam();
    // Nothing is scripted for the record's handled field, so a forwarded key also comes back as
    // not handled. The return value cannot show whether the key was forwarded; the journal does.
    EXPECT_EQ(view->onKeyDown(key.character, key.keyCode, key.modifiers), kResultFalse);  // not handled
    EXPECT_EQ(view->onKeyUp(key.character, key.keyCode, key.modifiers), kResultFalse);
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::KeyEvent);
    if (!key.virtualKey) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    ASSERT_EQ(calls.size(), 2u);
    for (int32_t direction : {kKeyDown, kKeyUp}) {
        // The whole record is compared byte by byte, so each field not set here must reach the
        // core as zero.
        KeyEventRecord expected{};
        expected.direction = direction;
        expected.virtualKey = *key.virtualKey;
        expected.modifiers = key.coreModifiers;
        const KeyEventRecord sent = calls[direction == kKeyDown ? 0 : 1].recordAs<KeyEventRecord>();
        EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0)
            << "direction " << sent.direction << " key " << sent.virtualKey << " modifiers " << sent.modifiers;
    }
}

// A positive key code wins over the character, as in the row with 'x' and KEY_RETURN; with 0 or -1
// the character is used instead. Modifiers are renumbered: shift alone becomes 0x10, so shift with
// command giving 0x30 leaves 0x20 for command. The last row checks that the code right after
// KEY_EQUALS has no translation.
INSTANTIATE_TEST_SUITE_P(
    Keys, FruityKey,
    ::testing::Values(KeyCase{'a', 0, 0, std::nullopt, 0},  // character 97 is past the table
                      KeyCase{0, KEY_F1, kShiftKey | kCommandKey, 112, 0x30},
                      KeyCase{'x', KEY_RETURN, kAlternateKey | kControlKey, 13, 0x48},
                      KeyCase{0, KEY_ENTER, 0, 13, 0},
                      KeyCase{KEY_ESCAPE, 0, 0, 27, 0},     // keyCode 0: the character is the code
                      KeyCase{KEY_SPACE, -1, kShiftKey, 32, 0x10},
                      KeyCase{0, KEY_EQUALS, 0, 57, 0},
                      KeyCase{0, KEY_CLEAR, 0, std::nullopt, 0},
                      KeyCase{0, KEY_EQUALS + 1, 0, std::nullopt, 0}));

TEST_F(FruityView, AKeyTheCoreHandledIsReportedHandled)
{
    const int32_t handled = 1;
    // Scripts the core's answer by overwriting just the handled field of the record. It applies to
    // the key-down and the key-up call alike, until TearDown resets the core.
    Core().setRecordBytes(CoreOpcode::KeyEvent, offsetof(KeyEventRecord, handled), &handled, sizeof handled);
    EXPECT_EQ(view->onKeyDown(0, KEY_LEFT, 0), kResultOk);
    EXPECT_EQ(view->onKeyUp(0, KEY_LEFT, 0), kResultOk);
}

TEST_F(FruityView, TheWheelReachesTheCoreInStepsOf120)
{
    EXPECT_EQ(view->onWheel(-1.5f), kResultFalse);
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::WheelEvent);
    ASSERT_EQ(calls.size(), 1u);
    WheelEventRecord expected{};
    // The distance is the host's value times 120, sign kept: -1.5 becomes -180.
    expected.distance = -180.0f;
    expected.marker = 7;
    expected.count = 1;
    const WheelEventRecord sent = calls[0].recordAs<WheelEventRecord>();
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0) << sent.distance;

    const int32_t handled = 1;
    // Scripted only now, because the first wheel call had to be seen as not handled.
    Core().setRecordBytes(CoreOpcode::WheelEvent, offsetof(WheelEventRecord, handled), &handled, sizeof handled);
    EXPECT_EQ(view->onWheel(0.5f), kResultOk);
}

}  // namespace
