// The demo cores' editor: built in the window the hook gives, handed back as the core's own
// window, moved by its controls (which send edit gestures) and by the host, and torn down.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "demo_core_host.h"
#include "demo_effect/effect_parameters.h"
#include "qvcore/editor_records.h"
#include "parameter_panel.h"

using namespace qvcore;

namespace {

// HWND is itself a pointer type, so unique_ptr can own one once the pointer is stripped from its
// element type. A failed creation gives null, for which the deleter is not run.
struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// Handles whatever is queued for this thread's windows and returns once the queue is empty,
// without waiting for more.
void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class EffectEditor : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so the tests can rely on an open panel.
    void SetUp() override
    {
        ASSERT_TRUE(effect.opened());
        ASSERT_TRUE(parent) << "no window: is there a display?";
        EditorRequestRecord open{};
        open.kind = static_cast<int32_t>(EditorRequestKind::Open);
        open.childWindow = parent.get();
        effect.call(CoreOpcode::EditorRequest, &open);
        panel = coreWindow();
        ASSERT_NE(panel, nullptr);
    }

    // The core hands its window back in the answer to a SizeChanged request. The record starts
    // zeroed, so the result is null when the core has no window to give.
    HWND coreWindow()
    {
        EditorRequestRecord sized{};
        sized.kind = static_cast<int32_t>(EditorRequestKind::SizeChanged);
        effect.call(CoreOpcode::EditorRequest, &sized);
        return static_cast<HWND>(sized.coreWindow);
    }

    // The panel numbers its controls by parameter index, so the control for parameter 2 has the id
    // kPanelFirstControlId + 2.
    HWND control(int32_t index) { return GetDlgItem(panel, kPanelFirstControlId + index); }

    // Members are destroyed in reverse order: parent goes first and takes its child panel with it
    // while the core is still open and its DLL loaded. Keep effect declared above parent.
    DemoCoreHost effect{kDemoEffectFile};
    OwnedWindow parent{CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr)};
    HWND panel = nullptr;
};

TEST_F(EffectEditor, BuildsItsWindowInsideTheHooksWindow)
{
    EXPECT_TRUE(IsWindow(panel));
    EXPECT_EQ(GetParent(panel), parent.get());
    for (int32_t index = 0; index < static_cast<int32_t>(effect.parameterDescriptions().size()); ++index)
        EXPECT_NE(control(index), nullptr) << index;
}

// One user action on one control, with the plain value that the core must hold and report
// afterwards.
struct ControlMove {
    const char* what;
    int32_t index;
    std::function<void(HWND panel, HWND control)> move;  // as the user would: the control's own notifications
    float plain;
};

class EffectEditorControl : public EffectEditor, public ::testing::WithParamInterface<ControlMove> {};

TEST_P(EffectEditorControl, SendsAGestureAndAppliesTheValue)
{
    const ControlMove& move = GetParam();
    HWND moved = control(move.index);
    ASSERT_NE(moved, nullptr);
    move.move(panel, moved);
    // Begin must carry the value from before the move. The core was opened just for this test, so
    // that value is the parameter's default.
    const float before = ParameterSet(EffectParameters()).definition(move.index).defaultValue;
    const std::vector<RecordedGesture> expected{{ParameterGesture::Begin, move.index, before},
                                                {ParameterGesture::Change, move.index, move.plain},
                                                {ParameterGesture::End, move.index, move.plain}};
    // RecordedGesture compares floats exactly, so the expected values must be ones the panel's
    // arithmetic reaches without rounding differences.
    EXPECT_EQ(effect.gestures(), expected);
    EXPECT_EQ(effect.parameter(move.index), move.plain);
}

// Setting a trackbar's position from code does not notify its parent, so the scroll messages that
// a user's drag would cause are sent by hand. TB_ENDTRACK closes the gesture and must not add
// another Change.
void MoveSlider(HWND panel, HWND slider, int32_t position)
{
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(panel, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
    SendMessageW(panel, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

// Slider positions run from 0 to 1000 over the parameter's range: 750 gives -60 + 0.75 * 72 = -6
// dB, and 0 gives the floor. The tests are named Case0, Case1 and so on, because the descriptions
// contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Controls, EffectEditorControl,
    ::testing::Values(
        ControlMove{"gain slider", EffectParameter::Gain,
                    [](HWND panel, HWND slider) { MoveSlider(panel, slider, 750); }, -6.0f},
        ControlMove{"gain slider at the bottom", EffectParameter::Gain,
                    [](HWND panel, HWND slider) { MoveSlider(panel, slider, 0); }, kEffectGainFloorDb},
        ControlMove{"mode list", EffectParameter::Mode,
                    [](HWND panel, HWND list) {
                        // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the
                        // panel has to be told separately.
                        SendMessageW(list, CB_SETCURSEL, 2, 0);
                        SendMessageW(panel, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(list));
                    },
                    2.0f},
        ControlMove{"bypass switch", EffectParameter::Bypass,
                    [](HWND panel, HWND button) {
                        // BM_SETCHECK likewise sends no click notification. The box is checked
                        // first so that the panel finds the new state when BN_CLICKED arrives.
                        SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
                        SendMessageW(panel, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                                     reinterpret_cast<LPARAM>(button));
                    },
                    1.0f}),
    [](const ::testing::TestParamInfo<ControlMove>& info) { return "Case" + std::to_string(info.index); });

TEST_F(EffectEditor, OneGestureSpansADragOfManySteps)
{
    HWND slider = control(EffectParameter::Gain);
    // These positions stand for -16.8, -13.2 and -9.6 dB. TB_THUMBTRACK is what a trackbar sends
    // while the thumb is still being dragged.
    for (int32_t position : {600, 650, 700}) {
        SendMessageW(slider, TBM_SETPOS, TRUE, position);
        SendMessageW(panel, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
    }
    SendMessageW(panel, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    const std::vector<RecordedGesture>& gestures = effect.gestures();
    // One Begin, a Change for each of the three positions, and one End. A panel that opened a
    // gesture per step would send more.
    ASSERT_EQ(gestures.size(), 5u);
    EXPECT_EQ(gestures.front().gesture, ParameterGesture::Begin);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(gestures[i].gesture, ParameterGesture::Change);
    // Written as the calculation rather than as -9.6, because the comparison is exact and the
    // float result must round the same way.
    EXPECT_EQ(gestures.back(), (RecordedGesture{ParameterGesture::End, EffectParameter::Gain, -60.0f + 0.7f * 72.0f}));
}

TEST_F(EffectEditor, FollowsValuesTheHostSets)
{
    effect.setParameter(EffectParameter::Gain, -24.0f);
    effect.setParameter(EffectParameter::Mode, 1.0f);
    effect.setParameter(EffectParameter::Bypass, 1.0f);
    // Lets the panel handle any update that was posted to it before its controls are read.
    PumpMessages();
    // -24 dB lies 36 of 72 dB above the bottom, so the slider stands at half of 1000.
    EXPECT_EQ(SendMessageW(control(EffectParameter::Gain), TBM_GETPOS, 0, 0), 500);
    EXPECT_EQ(SendMessageW(control(EffectParameter::Mode), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(control(EffectParameter::Bypass), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(effect.gestures().empty()) << "the host's own changes are not sent back";
}

TEST_F(EffectEditor, FollowsALoadedState)
{
    std::vector<uint8_t> state;
    effect.setParameter(EffectParameter::Mode, 2.0f);
    ASSERT_TRUE(effect.saveState(state));
    // Puts the list on 0 before the load, so that the 2 read at the end can only have come from
    // the loaded state.
    effect.setParameter(EffectParameter::Mode, 0.0f);
    PumpMessages();
    ASSERT_TRUE(effect.loadState(state));
    PumpMessages();
    EXPECT_EQ(SendMessageW(control(EffectParameter::Mode), CB_GETCURSEL, 0, 0), 2);
}

TEST_F(EffectEditor, CloseRequestDestroysTheWindow)
{
    EditorRequestRecord close{};
    close.kind = static_cast<int32_t>(EditorRequestKind::Close);
    effect.call(CoreOpcode::EditorRequest, &close);
    EXPECT_FALSE(IsWindow(panel));
    // The core must also forget the window, not just destroy it, or it would hand back a dead
    // handle.
    EXPECT_EQ(coreWindow(), nullptr);
}

// Opens the core's panel in parent and returns the window the core hands back as its own.
HWND OpenPanel(DemoCoreHost& core, HWND parent)
{
    EditorRequestRecord request{};
    request.kind = static_cast<int32_t>(EditorRequestKind::Open);
    request.childWindow = parent;
    core.call(CoreOpcode::EditorRequest, &request);
    // The answer to Open is not where the window is read from; as in the fixture, a second request
    // fetches it.
    request.kind = static_cast<int32_t>(EditorRequestKind::SizeChanged);
    core.call(CoreOpcode::EditorRequest, &request);
    return static_cast<HWND>(request.coreWindow);
}

void ClosePanel(DemoCoreHost& core)
{
    EditorRequestRecord request{};
    request.kind = static_cast<int32_t>(EditorRequestKind::Close);
    core.call(CoreOpcode::EditorRequest, &request);
}

// The hook's window hands every message it receives back to the core, also while the core is
// building or tearing down its panel inside it.
DemoCoreHost* forwardingCore = nullptr;

// The core sees the message first, then default handling runs regardless of its answer. Creating
// or destroying a child can send messages such as WM_PARENTNOTIFY to this window, so this call can
// arrive while an Open or Close request is still running.
LRESULT CALLBACK ForwardingWindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second)
{
    if (forwardingCore != nullptr) {
        EditorRequestRecord forwarded{};
        forwarded.kind = static_cast<int32_t>(EditorRequestKind::WindowMessage);
        forwarded.message = static_cast<int32_t>(message);
        forwarded.messageParam1 = static_cast<int32_t>(first);
        forwarded.messageParam2 = static_cast<int32_t>(second);
        forwardingCore->call(CoreOpcode::EditorRequest, &forwarded);
    }
    return DefWindowProcW(window, message, first, second);
}

TEST(EffectEditorInForwardingWindow, OpensAndClosesWhileItsMessagesComeBack)
{
    DemoCoreHost effect(kDemoEffectFile);
    ASSERT_TRUE(effect.opened());
    WNDCLASSEXW windowClass{sizeof windowClass};
    windowClass.lpfnWndProc = ForwardingWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"DemoCoreForwardingHost";
    RegisterClassExW(&windowClass);
    OwnedWindow parent{CreateWindowExW(0, windowClass.lpszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                       nullptr, nullptr, windowClass.hInstance, nullptr)};
    ASSERT_TRUE(parent);
    // Set after the window exists, so the messages of its own creation are not forwarded, but
    // before Open, so those caused by building the panel are.
    forwardingCore = &effect;
    const HWND panel = OpenPanel(effect, parent.get());
    ASSERT_TRUE(IsWindow(panel));
    PumpMessages();
    ClosePanel(effect);  // returns only if no request waits on another
    // Cleared before parent and effect are destroyed, so the messages of the window's destruction
    // no longer reach the core.
    forwardingCore = nullptr;
    EXPECT_FALSE(IsWindow(panel));
}

// Repeats the open and close round with the instrument core, in a plain window that forwards
// nothing. The synth is declared before the window and so outlives it.
TEST(SynthEditor, OpensAndClosesInTheHooksWindow)
{
    DemoCoreHost synth(kDemoSynthFile);
    ASSERT_TRUE(synth.opened());
    OwnedWindow parent{CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr)};
    ASSERT_TRUE(parent);
    const HWND panel = OpenPanel(synth, parent.get());
    ASSERT_TRUE(IsWindow(panel));
    EXPECT_EQ(GetParent(panel), parent.get());
    ClosePanel(synth);
    EXPECT_FALSE(IsWindow(panel));
}

}  // namespace
