// The controller's views: created for the host, listed while attached to a host window, and
// resized when the core asks for a new size of its user interface. An effect without MIDI and
// with a 400 x 300 editor.
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include "controller_support/controlled_instance.h"
#include "qvcore/editor_records.h"
#include "qvcore/hook_callback_records.h"
#include "view_support/view_host.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using ViewTest::Corners;
using ViewTest::HostWindow;
using ViewTest::RecordingFrame;

namespace ControllerTest {
namespace {

CoreDescription EffectWithEditor()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::DefaultEditorWidth, 400);
    description.setInt32(DescriptionField::DefaultEditorHeight, 300);
    return description;
}

// The product's description names the views' window class.
void DescribeProduct()
{
    CoreDescription product{};
    product.setText(DescriptionField::ProductName, "TestPlug");
    Core().setDescription(static_cast<int32_t>(PluginFormat::Vst), &product);
}

// The hook's answers to the core's resize requests since the journal was cleared.
std::vector<int32_t> ResizeAnswers()
{
    // Direction is checked along with the number because requests to the core and to the hook have
    // separate opcode enumerations. The walk ends at the first index for which journalEntry
    // reports no entry, and the answers keep the journal's order.
    std::vector<int32_t> answers;
    TestCoreCall call{};
    for (int32_t i = 0; Core().journalEntry(i, &call); ++i)
        if (call.direction == TestCoreDirection::ToHook && call.opcode == static_cast<int32_t>(HookOpcode::ResizeEditor))
            answers.push_back(call.result);
    return answers;
}

// A host frame that runs an action whenever a reference to it is let go.
class ReleaseWatchingFrame : public RecordingFrame {
public:
    Steinberg::uint32 PLUGIN_API release() override
    {
        if (onRelease)
            onRelease();
        return RecordingFrame::release();
    }

    std::function<void()> onRelease;
};

// A host frame that hands each resize to its user-interface thread and waits for it there, as
// hosts that resize only on that thread do; that thread asks the controller something first.
class HandingOverFrame : public RecordingFrame {
public:
    explicit HandingOverFrame(IEditController& controller) : controller_(controller) {}
    ~HandingOverFrame() override
    {
        if (uiThread_.joinable())
            uiThread_.join();
    }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        if (uiThread_.joinable())
            uiThread_.join();
        std::promise<int32> asked;
        std::future<int32> answer = asked.get_future();
        uiThread_ = std::thread([this, promise = std::move(asked)]() mutable {
            promise.set_value(controller_.getParameterCount());
        });
        // A deadlocked host would wait forever; this one gives up so that the test can end.
        uiThreadAnswered = answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        return RecordingFrame::resizeView(view, newSize);
    }

    bool uiThreadAnswered = false;

private:
    IEditController& controller_;
    std::thread uiThread_;
};

constexpr int32_t kResized = static_cast<int32_t>(HookResult::Done);
constexpr int32_t kRefused = static_cast<int32_t>(HookResult::Declined);

class ControllerViews : public ControlledInstance {
protected:
    // Runs once before the first fixture object exists, so the descriptions are in place before
    // the component and controller members are constructed.
    static void SetUpTestSuite()
    {
        ViewTest::UseProgramAsModule();
        DescribeProduct();
        DescribeCoreOnce(EffectWithEditor());
    }
    void TearDown() override
    {
        // Views go first, while the controller is still connected and initialized; the base class
        // then disconnects and terminates it. A view that a test has already removed is removed a
        // second time here, which is why the result is not checked.
        for (const IPtr<VST3Editor>& view : views)
            view->removed();
        views.clear();
        ControlledInstance::TearDown();
    }

    // A view the controller made, attached to the host window, with the recording frame.
    VST3Editor& attachedView()
    {
        // The view arrives with a reference for the caller, which owned() adopts without adding
        // another. The list below keeps that reference, so the returned C++ reference is valid
        // only until views is cleared.
        IPtr<VST3Editor> view = owned(static_cast<VST3Editor*>(controller->createView(ViewType::kEditor)));
        EXPECT_TRUE(view);
        view->setFrame(frame);
        EXPECT_EQ(view->attached(window.handle(), kPlatformTypeHWND), kResultOk);
        views.push_back(view);
        return *view;
    }

    // The core asks for a new size from a thread of its own, the next time it is asked its tail.
    void coreRequestsSize(int32_t width, int32_t height)
    {
        // Clearing here limits ResizeAnswers to this one request. The frame's records are not
        // cleared, so sizes and views add up over several calls in a test.
        Core().clearJournal();
        const EditorSizeRecord size{width, height};
        // The callback must be registered before getTailSamples, which makes the GetTailLength
        // call that sets it off.
        Core().addCallback(CoreOpcode::GetTailLength, HookOpcode::ResizeEditor, 0, &size, sizeof size, true);
        component->getTailSamples();
    }

    HostWindow window;
    IPtr<RecordingFrame> frame = owned(new RecordingFrame);
    // Declared last and therefore destroyed first, ahead of the frame and the window that the
    // views use.
    std::vector<IPtr<VST3Editor>> views;
};

TEST_F(ControllerViews, OnlyTheEditorIsCreated)
{
    // The name has to match exactly: a capital letter, an extra character, a shortened name and an
    // empty one each yield no view.
    for (const char* name : {"Editor", "editor2", "edit", ""}) {
        EXPECT_EQ(controller->createView(name), nullptr) << name;
    }
    EXPECT_EQ(controller->createView(nullptr), nullptr);
    IPtr<IPlugView> view = owned(controller->createView("editor"));
    ASSERT_TRUE(view);
    ViewRect size;
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(Corners(size), (std::array<int32, 4>{0, 0, 400, 300}));
    // Without the component there is nothing to show.
    controller->disconnect(component);
    // TearDown disconnects the same pair once more and ignores the result.
    EXPECT_EQ(controller->createView("editor"), nullptr);
}

TEST_F(ControllerViews, TheCoresResizeReachesTheOneAttachedViewsFrame)
{
    VST3Editor& view = attachedView();
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kResized});
    ASSERT_EQ(frame->sizes.size(), 1u);
    EXPECT_EQ(frame->views[0], static_cast<IPlugView*>(&view));
    EXPECT_EQ(Corners(frame->sizes[0]), (std::array<int32, 4>{0, 0, 500, 350}));
}

TEST_F(ControllerViews, TheResizeIsScaledFromTheViewsCorner)
{
    VST3Editor& view = attachedView();
    view.setContentScaleFactor(1.5f);
    ViewRect placed(10, 20, 410, 320);
    view.onSize(&placed);
    // Drops anything the scale change or the placement may have asked of the frame, so the count
    // of one below covers the core's request alone.
    frame->sizes.clear();
    // Odd sizes tell truncation from rounding: 301 x 1.5 is 451.5 and 201 x 1.5 is 301.5, which
    // rounding up would turn into 452 and 302. The view's corner 10, 20 stays put, giving 461 and
    // 321 as the far corner.
    coreRequestsSize(301, 201);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kResized});
    ASSERT_EQ(frame->sizes.size(), 1u);
    // 301 x 1.5 and 201 x 1.5, truncated.
    EXPECT_EQ(Corners(frame->sizes[0]), (std::array<int32, 4>{10, 20, 10 + 451, 20 + 301}));
}

TEST_F(ControllerViews, AScaledResizePastTheIntegerRangeStopsAtItsEnd)
{
    VST3Editor& view = attachedView();
    view.setContentScaleFactor(2.0f);
    ViewRect placed(10, 20, 410, 320);
    view.onSize(&placed);
    frame->sizes.clear();
    coreRequestsSize(std::numeric_limits<int32_t>::max(), 1000);
    ASSERT_EQ(frame->sizes.size(), 1u);
    EXPECT_EQ(Corners(frame->sizes[0]), (std::array<int32, 4>{10, 20, std::numeric_limits<int32>::max(), 2020}));
}

TEST_F(ControllerViews, AHostFrameMayWaitForAThreadThatAsksTheController)
{
    IPtr<HandingOverFrame> handingOver = owned(new HandingOverFrame(*controller));
    VST3Editor& view = attachedView();
    view.setFrame(handingOver);
    coreRequestsSize(500, 350);
    EXPECT_TRUE(handingOver->uiThreadAnswered);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kResized});
    ASSERT_EQ(handingOver->sizes.size(), 1u);
    EXPECT_EQ(Corners(handingOver->sizes[0]), (std::array<int32, 4>{0, 0, 500, 350}));
    view.setFrame(nullptr);
}

TEST_F(ControllerViews, AViewReleasedWhileAttachedClosesTheCoresEditor)
{
    IPtr<VST3Editor> view = owned(static_cast<VST3Editor*>(controller->createView(ViewType::kEditor)));
    ASSERT_EQ(view->attached(window.handle(), kPlatformTypeHWND), kResultOk);
    ASSERT_NE(Core().editorWindow(component->coreInstance()), nullptr);
    Core().clearJournal();
    view = nullptr;
    EXPECT_EQ(ViewTest::RequestKinds(), ViewTest::Kinds({EditorRequestKind::Closing, EditorRequestKind::Close}));
    EXPECT_EQ(Core().editorWindow(component->coreInstance()), nullptr);
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kRefused});
}

TEST_F(ControllerViews, AResizeWhileTheViewIsBeingDestroyedFindsNoView)
{
    IPtr<ReleaseWatchingFrame> watched = owned(new ReleaseWatchingFrame);
    IPtr<VST3Editor> view = owned(static_cast<VST3Editor*>(controller->createView(ViewType::kEditor)));
    view->setFrame(watched);
    ASSERT_EQ(view->attached(window.handle(), kPlatformTypeHWND), kResultOk);
    // The view lets go of its frame among its last steps; the core asks for a size right then.
    watched->onRelease = [this] { coreRequestsSize(500, 350); };
    view = nullptr;
    watched->onRelease = nullptr;
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kRefused});
    EXPECT_TRUE(watched->sizes.empty());
}

TEST_F(ControllerViews, NoViewOrTwoViewsRefuseTheResize)
{
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kRefused});

    // With two views listed the request has no single target, so it is refused and neither view's
    // frame hears of it.
    attachedView();
    VST3Editor& second = attachedView();
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kRefused});
    EXPECT_TRUE(frame->sizes.empty());

    // Removing one leaves the other as the one view.
    EXPECT_EQ(views[0]->removed(), kResultOk);
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kResized});
    // One entry for the whole test, since the frame was never cleared: the two refused requests
    // left nothing behind.
    ASSERT_EQ(frame->views.size(), 1u);
    EXPECT_EQ(frame->views[0], static_cast<IPlugView*>(&second));
}

TEST_F(ControllerViews, EachRemovalTakesOneEntryOfTheView)
{
    // This view is never attached to a window; the test drives the controller's list directly. It
    // also stays out of views, so TearDown does not call removed on it.
    IPtr<VST3Editor> view = owned(static_cast<VST3Editor*>(controller->createView(ViewType::kEditor)));
    view->setFrame(frame);
    struct Step {
        void (VST3EditController::*change)(EditorView*);
        int32_t answer;
    };
    // The entries for the view number 1, 2, 1, 0 and 0 after the successive steps, and only a
    // count of exactly one lets the resize through. Listing the same view twice therefore counts
    // as two, and a removal takes away one entry rather than both.
    const Step steps[] = {
        {&VST3EditController::editorAttached, kResized},
        {&VST3EditController::editorAttached, kRefused},  // listed twice
        {&VST3EditController::editorRemoved, kResized},
        {&VST3EditController::editorRemoved, kRefused},
        {&VST3EditController::editorRemoved, kRefused},  // nothing left to remove
    };
    for (const Step& step : steps) {
        (controller.get()->*step.change)(view);
        coreRequestsSize(640, 480);
        EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{step.answer});
    }
}

TEST_F(ControllerViews, OtherViewsAreNotListed)
{
    // A plain EditorView, not a VST3Editor. Had it been listed, it would be the one view and the
    // answer would not be a refusal for want of a view.
    IPtr<EditorView> foreign = owned(new EditorView(controller));
    controller->editorAttached(foreign);
    coreRequestsSize(640, 480);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kRefused});
    controller->editorRemoved(foreign);
}

TEST_F(ControllerViews, AViewReleasedWhileAttachedLeavesTheList)
{
    VST3Editor& kept = attachedView();
    // Kept out of views on purpose, so that this pointer is the test's only reference to the view.
    IPtr<VST3Editor> dropped = owned(static_cast<VST3Editor*>(controller->createView(ViewType::kEditor)));
    dropped->attached(window.handle(), kPlatformTypeHWND);
    dropped = nullptr;  // the host lets go without removing it
    // If the released view were still listed there would be two entries and the request would be
    // refused, as in NoViewOrTwoViewsRefuseTheResize.
    coreRequestsSize(500, 350);
    EXPECT_EQ(ResizeAnswers(), std::vector<int32_t>{kResized});
    ASSERT_EQ(frame->views.size(), 1u);
    EXPECT_EQ(frame->views[0], static_cast<IPlugView*>(&kept));
}

TEST_F(ControllerViews, AViewKeepsItsComponentAfterTheHostLetsGoOfIt)
{
    // A second instance's component, announced to the controller, which then serves its views.
    IPtr<VST3Plugin> second = MakeComponent();
    // Only the direction from component to controller is connected. That is enough for the view
    // created next to be served by this component.
    ASSERT_EQ(second->initialize(&host), kResultOk);
    ASSERT_EQ(second->connect(controller), kResultOk);
    VST3Editor& view = attachedView();
    controller->disconnect(second);
    second->terminate();
    // The test's own reference is gone after this, and the component lives on through the view.
    second = nullptr;
    Core().clearJournal();

    EXPECT_EQ(view.removed(), kResultOk);
    std::vector<int32_t> kinds;
    for (const TestCoreCall& call : RequestsToCore(CoreOpcode::EditorRequest))
        kinds.push_back(call.recordAs<EditorRequestRecord>().kind);
    // Removing the view still reaches the core through the component, as two editor requests whose
    // order matters: kind 3, then kind 1.
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 1}));
    EXPECT_TRUE(RequestsToCore(CoreOpcode::CloseInstance).empty());
    // Releases the view and with it the last hold on the second component, which only now closes
    // its core instance. The reference named view must not be used past this point. The fixture's
    // own component is still alive, so the single close belongs to the second one.
    views.clear();
    EXPECT_EQ(RequestsToCore(CoreOpcode::CloseInstance).size(), 1u);
}

TEST_F(ControllerViews, WithoutMidiNoControllerIsMapped)
{
    // The numbers -1 and 130 lie just outside the SDK's range of 0 to 129, so valid and invalid
    // numbers get the same answer here.
    for (const CtrlNumber number : {CtrlNumber{0}, CtrlNumber{7}, CtrlNumber{129}, CtrlNumber{130}, CtrlNumber{-1}}) {
        ParamID id = 0;
        EXPECT_EQ(controller->getMidiControllerAssignment(0, 0, number, id), kResultFalse) << number;
    }
}

}  // namespace
}  // namespace ControllerTest
