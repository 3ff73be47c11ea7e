// The view's answers that need no window: platform types, interfaces, the host frame, and the
// key and wheel events a host other than FruityWrapper passes on.
#include <cstring>

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "sdk/base/keycodes.h"
#include "view_fixture.h"

using namespace qvcore;

using namespace Steinberg;
using namespace ViewTest;

namespace {

class ViewInterface : public ViewInHost {};

TEST_F(ViewInterface, SupportsOnlyTheExactWindowsPlatformType)
{
    // The near misses rule out looser comparisons: "hwnd" one that ignores case, "HWND " one that
    // looks only at the first four characters.
    IPtr<VST3Editor> view = MakeView(component);
    struct Case {
        FIDString type;
        tresult expected;
    };
    for (const Case& check : {Case{"HWND", kResultOk}, Case{"hwnd", kNotImplemented}, Case{"HWND ", kNotImplemented},
                              Case{"NSView", kNotImplemented}, Case{"", kNotImplemented},
                              Case{nullptr, kNotImplemented}})
        EXPECT_EQ(view->isPlatformTypeSupported(check.type), check.expected) << (check.type ? check.type : "null");
}

TEST_F(ViewInterface, OffersTheViewInterfacesAndItselfButNotItsFrame)
{
    IPtr<VST3Editor> view = MakeView(component);
    struct Case {
        const char* name;
        TUID iid;
        void* expected;  // null: not offered
    };
    // A TUID is an array and cannot be initialized from a parameter, so the case starts with a
    // zeroed id and the bytes are copied in.
    auto caseOf = [](const char* name, const TUID iid, void* expected) {
        Case check{name, {}, expected};
        std::memcpy(check.iid, iid, sizeof(TUID));
        return check;
    };
    // The view reaches FUnknown through more than one base. Going through FObject makes the casts
    // unambiguous and fixes which base's address a query for FUnknown must give.
    FObject* object = view.get();
    const Case cases[] = {
        caseOf("IPlugView", IPlugView::iid, static_cast<IPlugView*>(view.get())),
        caseOf("IParameterFinder", Vst::IParameterFinder::iid, static_cast<Vst::IParameterFinder*>(view.get())),
        caseOf("IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid,
               static_cast<IPlugViewContentScaleSupport*>(view.get())),
        caseOf("FUnknown", FUnknown::iid, static_cast<FUnknown*>(object)),
        caseOf("IDependent", IDependent::iid, static_cast<IDependent*>(object)),
        caseOf("FObject", FObject::iid, object),
        caseOf("IPlugFrame", IPlugFrame::iid, nullptr),
        caseOf("IEditController", Vst::IEditController::iid, nullptr),
    };
    for (const Case& check : cases) {
        const uint32 before = view->getRefCount();
        // Starts non-null, so a null afterwards proves that the refused query cleared the pointer
        // itself.
        void* obj = reinterpret_cast<void*>(0x1);
        const tresult result = view->queryInterface(check.iid, &obj);
        if (check.expected) {
            EXPECT_EQ(result, kResultOk) << check.name;
            EXPECT_EQ(obj, check.expected) << check.name;
            EXPECT_EQ(view->getRefCount(), before + 1) << check.name;
            // Gives back the reference the successful query added; without this the view would
            // outlive its last smart pointer.
            view->release();
        } else {
            EXPECT_EQ(result, kNoInterface) << check.name;
            EXPECT_EQ(obj, nullptr) << check.name;
            EXPECT_EQ(view->getRefCount(), before) << check.name;
        }
    }
}

TEST_F(ViewInterface, NeverFindsAParameter)
{
    IPtr<VST3Editor> view = MakeView(component);
    Vst::ParamID found = 77;
    // The point lies inside the default 400 × 300 area, so the refusal does not come from a
    // position outside the view.
    EXPECT_EQ(view->findParameter(10, 10, found), kResultFalse);
}

TEST_F(ViewInterface, HoldsTheHostFrameWithAReferenceUntilReplacedOrGone)
{
    // owned takes over the reference the object is born with, so each frame starts at 1. setFrame
    // raises it to 2, and replacing the frame or destroying the view brings it back to 1.
    IPtr<RecordingFrame> frame = owned(new RecordingFrame);
    IPtr<RecordingFrame> nextFrame = owned(new RecordingFrame);
    IPtr<VST3Editor> view = MakeView(component);
    EXPECT_EQ(view->setFrame(frame), kResultTrue);
    EXPECT_EQ(frame->getRefCount(), 2u);
    EXPECT_EQ(view->setFrame(nextFrame), kResultTrue);
    EXPECT_EQ(frame->getRefCount(), 1u);
    EXPECT_EQ(nextFrame->getRefCount(), 2u);
    view = nullptr;
    EXPECT_EQ(nextFrame->getRefCount(), 1u);
}

TEST_F(ViewInterface, ResizeViewAsksTheHostFrameForThisViewAndAnswersFalse)
{
    IPtr<VST3Editor> view = MakeView(component);
    IPtr<VST3Editor> otherView = MakeView(component);
    ViewRect wanted(0, 0, 320, 240);
    EXPECT_EQ(view->resizeView(otherView, &wanted), kResultFalse);  // no frame yet

    IPtr<RecordingFrame> frame = owned(new RecordingFrame);
    view->setFrame(frame);
    // otherView is passed on purpose: the frame must be given the view the call was made on, not
    // the argument. The answer is false even though the frame was asked.
    EXPECT_EQ(view->resizeView(otherView, &wanted), kResultFalse);
    ASSERT_EQ(frame->views.size(), 1u);
    EXPECT_EQ(frame->views[0], static_cast<IPlugView*>(view.get()));
    EXPECT_EQ(Corners(frame->sizes[0]), (std::array<int32, 4>{0, 0, 320, 240}));

    // A null view or rectangle is refused before the frame is asked, so the number of recorded
    // calls stays at 1.
    EXPECT_EQ(view->resizeView(nullptr, &wanted), kInvalidArgument);
    EXPECT_EQ(view->resizeView(view, nullptr), kInvalidArgument);
    EXPECT_EQ(frame->views.size(), 1u);
    view->setFrame(nullptr);
}

TEST_F(ViewInterface, KeysAndWheelOfThisHostNeverReachTheCore)
{
    IPtr<VST3Editor> view = attachedView();
    EXPECT_EQ(view->onKeyDown(0, KEY_F1, kShiftKey), kResultFalse);
    EXPECT_EQ(view->onKeyUp(0, KEY_RETURN, 0), kResultFalse);
    EXPECT_EQ(view->onKeyDown(KEY_SPACE, 0, 0), kResultFalse);
    EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
    // A false result alone could also mean that the core saw the event and declined it. The
    // journal, cleared by attachedView, shows that nothing was sent.
    EXPECT_EQ(Core().callCount(CoreOpcode::KeyEvent), 0);
    EXPECT_EQ(Core().callCount(CoreOpcode::WheelEvent), 0);
    view->removed();
}

}  // namespace
