// Sizes: what the view reports, how it resizes its window and the core's, the constraint the
// core may put on a proposed size, and content scaling.
#include <cmath>
#include <limits>

#include "view_fixture.h"

using namespace qvcore;

using namespace Steinberg;
using namespace ViewTest;

namespace {

using Corner4 = std::array<int32, 4>;

class ViewSize : public ViewInHost {};

TEST_F(ViewSize, ReportsTheCoreDefaultBeforeAttach)
{
    IPtr<VST3Editor> view = MakeView(component);
    // Starts with equal corners that are all wrong, so the check shows that getSize writes each of
    // the four.
    ViewRect size(9, 9, 9, 9);
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(Corners(size), (Corner4{0, 0, kDefaultWidth, kDefaultHeight}));
    EXPECT_EQ(Corners(view->getRect()), (Corner4{0, 0, kDefaultWidth, kDefaultHeight}));
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->canResize(), kResultTrue);
    EXPECT_EQ(view->contentScaleFactor(), 1.0f);
}

TEST_F(ViewSize, OnSizeResizesTheChildAndTheCoreWindowAndTellsTheCore)
{
    IPtr<VST3Editor> view = attachedView();
    const HWND child = host.child();
    const HWND coreWindow = static_cast<HWND>(Core().editorWindow(component->coreInstance()));
    ASSERT_NE(coreWindow, nullptr);
    ASSERT_EQ(ClientSize(coreWindow), (Size{kDefaultWidth, kDefaultHeight}));

    ViewRect newSize(0, 0, 640, 480);
    EXPECT_EQ(view->onSize(&newSize), kResultOk);
    EXPECT_EQ(ClientSize(child), (Size{640, 480}));
    // Client and outer size agree only when the window has no border or caption, so the host's
    // rectangle is fully usable by the core.
    EXPECT_EQ(OuterSize(child), (Size{640, 480}));
    EXPECT_EQ(ClientSize(coreWindow), (Size{640, 480}));
    // Exactly one request: moving both windows to the new size must not tell the core a second
    // time.
    EXPECT_EQ(RequestKinds(), Kinds({EditorRequestKind::SizeChanged}));
    ViewRect reported;
    view->getSize(&reported);
    EXPECT_EQ(Corners(reported), (Corner4{0, 0, 640, 480}));
    EXPECT_EQ(Corners(view->getRect()), (Corner4{0, 0, 640, 480}));
    // The window stays where it was; only its size follows.
    RECT placed{};
    GetWindowRect(child, &placed);
    // GetWindowRect answers in screen coordinates. The RECT is mapped as two points into the
    // host's client area, where the child's origin must still be 0, 0.
    MapWindowPoints(HWND_DESKTOP, host.handle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);

    EXPECT_EQ(view->onSize(nullptr), kInvalidArgument);
    view->removed();
}

TEST_F(ViewSize, OnSizeWithoutAWindowOnlyKeepsTheSize)
{
    IPtr<VST3Editor> view = MakeView(component);
    ViewRect newSize(0, 0, 500, 350);
    EXPECT_EQ(view->onSize(&newSize), kResultOk);
    EXPECT_TRUE(EditorRequests().empty());
    ViewRect reported;
    view->getSize(&reported);
    EXPECT_EQ(Corners(reported), (Corner4{0, 0, 500, 350}));
}

TEST_F(ViewSize, ASizeDifferentFromTheScaledDefaultIsAppliedBeforeTheCoreIsToldItOpened)
{
    IPtr<VST3Editor> view = MakeView(component);
    ViewRect hostSize(0, 0, 500, 350);
    // Sent before there is a window, so the view can only remember it. On attach the core opens at
    // its default 400 × 300, the remembered 500 × 350 differs, and SizeChanged falls between Open
    // and Opened.
    view->onSize(&hostSize);
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    EXPECT_EQ(RequestKinds(), Kinds({EditorRequestKind::QueryBeforeOpen, EditorRequestKind::Open,
                                     EditorRequestKind::SizeChanged, EditorRequestKind::Opened}));
    EXPECT_EQ(ClientSize(host.child()), (Size{500, 350}));
    view->removed();
}

TEST_F(ViewSize, AScaledDefaultSizeNeedsNoCorrection)
{
    IPtr<VST3Editor> view = MakeView(component);
    // Scaling before attach turns 400 × 300 into 800 × 600. That is just the default times the
    // factor, so attach finds nothing to correct and sends no SizeChanged.
    ASSERT_EQ(view->setContentScaleFactor(2.0f), kResultOk);
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    EXPECT_EQ(RequestKinds(),
              Kinds({EditorRequestKind::QueryBeforeOpen, EditorRequestKind::Open, EditorRequestKind::Opened}));
    EXPECT_EQ(ClientSize(host.child()), (Size{2 * kDefaultWidth, 2 * kDefaultHeight}));
    view->removed();
}

TEST_F(ViewSize, ContentScaleResizesFromTheViewRectangleAndAsksTheHostFrame)
{
    IPtr<VST3Editor> view = MakeView(component);
    IPtr<RecordingFrame> frame = owned(new RecordingFrame);
    // This frame only records what it is asked and never calls onSize. getSize therefore reports
    // the size asked for while the view rectangle keeps its old value.
    view->setFrame(frame);

    ASSERT_EQ(view->setContentScaleFactor(2.0f), kResultOk);
    EXPECT_EQ(view->contentScaleFactor(), 2.0f);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(Corners(size), (Corner4{0, 0, 800, 600}));
    ASSERT_EQ(frame->sizes.size(), 1u);
    EXPECT_EQ(Corners(frame->sizes[0]), (Corner4{0, 0, 800, 600}));
    EXPECT_EQ(frame->views[0], static_cast<IPlugView*>(view.get()));

    // The host did not grant it, so the view rectangle is still 400 × 300: the next ratio
    // (1.5 / 2) applies to that.
    ASSERT_EQ(view->setContentScaleFactor(1.5f), kResultOk);
    // The factor is applied relative to the previous one: 1.5 / 2 = 0.75, and 400 × 300 becomes
    // 300 × 225. Starting from the 800 × 600 reported before would have given 600 × 450.
    view->getSize(&size);
    EXPECT_EQ(Corners(size), (Corner4{0, 0, 300, 225}));
    ASSERT_EQ(frame->sizes.size(), 2u);
    EXPECT_EQ(Corners(frame->sizes[1]), (Corner4{0, 0, 300, 225}));
    view->setFrame(nullptr);
}

TEST_F(ViewSize, ContentScaleThatIsNoPlausiblePositiveNumberIsRefused)
{
    IPtr<VST3Editor> view = MakeView(component);
    // NaN fails every ordered comparison, so a plain test for values of zero or less would let it
    // pass. 1000 and 0.001 are finite and positive but still outside the accepted range. After
    // each refusal the old factor must stand.
    for (float factor : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         1e30f, 1000.0f, 1e-30f, 0.001f}) {
        EXPECT_EQ(view->setContentScaleFactor(factor), kInvalidArgument) << factor;
        EXPECT_EQ(view->contentScaleFactor(), 1.0f);
    }
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(Corners(size), (Corner4{0, 0, kDefaultWidth, kDefaultHeight}));
}

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

// One proposal on its way to the core and back: the extent of proposed divided by scale is sent,
// and the core's width and height times scale are added to the proposal's left and top to give
// result. Without a coreAnswer the core leaves the sent values in the record.
struct ConstraintCase {
    float scale;
    ViewRect proposed;
    std::optional<std::pair<int32_t, int32_t>> coreAnswer;  // what the core leaves in the record
    int32_t sentWidth;
    int32_t sentHeight;
    Corner4 result;
};

class SizeConstraint : public ViewInHost, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(SizeConstraint, IsAskedOfTheCoreUnscaledAndAppliedScaled)
{
    const ConstraintCase& check = GetParam();
    IPtr<VST3Editor> view = MakeView(component);
    ASSERT_EQ(view->setContentScaleFactor(check.scale), kResultOk);
    if (check.coreAnswer) {
        const int32_t answer[2] = {check.coreAnswer->first, check.coreAnswer->second};
        // Scripts the core to overwrite width and height in one go, which relies on height
        // following width directly in the record.
        Core().setRecordBytes(CoreOpcode::EditorRequest, offsetof(EditorRequestRecord, width), answer, sizeof answer);
    }
    // Drops whatever the change of scale may have recorded, so that the single request counted
    // below is the constraint query.
    Core().clearJournal();
    ViewRect rect = check.proposed;
    EXPECT_EQ(view->checkSizeConstraint(&rect), kResultOk);
    EXPECT_EQ(Corners(rect), check.result);
    const std::vector<EditorRequestRecord> requests = EditorRequests();
    ASSERT_EQ(requests.size(), 1u);
    EditorRequestRecord expected{};
    expected.kind = static_cast<int32_t>(EditorRequestKind::SizeConstraint);
    expected.width = check.sentWidth;
    expected.height = check.sentHeight;
    // Compares the whole record, so every field besides kind, width and height must be zero. The
    // journal holds the values as sent, not the core's answer: the third case expects 400 × 300
    // here although the core answers 350 × 250.
    EXPECT_EQ(std::memcmp(&requests[0], &expected, sizeof expected), 0)
        << requests[0].width << " x " << requests[0].height;
}

// Both directions drop the fraction. 801 / 2 is sent as 400 and comes back as 800; 301 / 1.5 is
// sent as 200, and an answer of 101 gives 151. Offsets are added after scaling: 350 × 2 + 5 = 705.
// In the last case the right edge lies 2147483648 from the left, one more than kMost, which is the
// value kMost takes as a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeConstraint,
    ::testing::Values(ConstraintCase{2.0f, ViewRect(0, 0, 801, 600), std::nullopt, 400, 300, {0, 0, 800, 600}},
                      ConstraintCase{1.0f, ViewRect(10, 20, 510, 420), std::nullopt, 500, 400, {10, 20, 510, 420}},
                      ConstraintCase{2.0f, ViewRect(5, 7, 805, 607), std::make_pair(350, 250), 400, 300,
                                     {5, 7, 705, 507}},
                      ConstraintCase{1.5f, ViewRect(0, 0, 301, 200), std::make_pair(101, 33), 200, 133,
                                     {0, 0, 151, 49}},
                      // A core answer past the integer range once scaled: the edges stop at its end.
                      ConstraintCase{2.0f, ViewRect(10, 20, 510, 420), std::make_pair(kMost, kMost), 250, 200,
                                     {10, 20, kMost, kMost}},
                      // A proposal wider than an int32 can say: its true width, clamped, is sent.
                      ConstraintCase{1.0f, ViewRect(-2000000000, 0, 2000000000, 100), std::nullopt, kMost, 100,
                                     {-2000000000, 0, 147483648, 100}}));

TEST_F(ViewSize, ScaledSizesBeyondTheIntegerRangeStopAtItsEnd)
{
    IPtr<VST3Editor> view = MakeView(component);
    ASSERT_EQ(view->setContentScaleFactor(4.0f), kResultOk);
    ViewRect huge(0, -5, 2000000000, 2000000000);
    view->onSize(&huge);
    // Going from 4 to 16 multiplies by 4, which would put the right edge at 8000000000, past an
    // int32. Left and top are not scaled, so -5 stays -5 instead of becoming -20.
    ASSERT_EQ(view->setContentScaleFactor(16.0f), kResultOk);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(Corners(size), (Corner4{0, -5, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max()}));
}

TEST_F(ViewSize, NullConstraintRectIsRefused)
{
    IPtr<VST3Editor> view = MakeView(component);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), kInvalidArgument);
    EXPECT_TRUE(EditorRequests().empty());
}

}  // namespace
