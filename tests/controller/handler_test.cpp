// The host's component handler: stored by setComponentHandler, and reached by the core's edit
// gestures and latency changes through the real controller.
#include "controller/controller_fixture.h"
#include "qvcore/hook_callback_records.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ControllerTest {
namespace {

// The core calls back from a thread of its own the next time it is asked its tail.
void CoreCallsBackOnItsThread(HookOpcode opcode, uint32_t arg, const void* record, uint32_t size)
{
    // Only queues the callback: nothing reaches the controller until the test calls
    // getTailSamples. The final true asks for the separate thread.
    Core().addCallback(CoreOpcode::GetTailLength, opcode, arg, record, size, true);
}

void CoreGestures(const std::vector<ParameterGestureRecord>& gestures)
{
    for (const ParameterGestureRecord& gesture : gestures)
        CoreCallsBackOnItsThread(HookOpcode::ParameterGesture, 0, &gesture, sizeof gesture);
}

ParameterGestureRecord Gesture(ParameterGesture gesture, int32_t index, float value = 0.0f)
{
    return {static_cast<int32_t>(gesture), index, value};
}

using Handler = MidiEffectInstance;

TEST_F(Handler, TheCoresGesturesReachTheHostsHandler)
{
    // The core speaks in the parameter's own range and the host in 0 to 1. Parameter 1 is Mix,
    // from -1 to 1, so 0.5 becomes (0.5 + 1) / 2 = 0.75.
    CoreGestures({Gesture(ParameterGesture::Begin, 1), Gesture(ParameterGesture::Change, 1, 0.5f),
                  Gesture(ParameterGesture::End, 1)});
    const CoreChangedRecord latency{64};
    CoreCallsBackOnItsThread(HookOpcode::CoreChanged, kCoreChangedLatency, &latency, sizeof latency);
    // Sets off all four callbacks; the host must see them in the order they were queued.
    component->getTailSamples();
    const std::vector<HandlerCall> expected = {{HandlerCall::Begin, 1, 0},
                                               {HandlerCall::Perform, 1, 0.75},
                                               {HandlerCall::End, 1, 0},
                                               {HandlerCall::Restart, 0, static_cast<double>(kLatencyChanged)}};
    EXPECT_EQ(handler->calls, expected);
}

TEST_F(Handler, ANewHandlerReplacesTheOldOneForTheCoresGestures)
{
    IPtr<HostHandler> second = owned(new HostHandler);
    // Held by the controller twice: as the handler and as its second interface.
    EXPECT_EQ(controller->setComponentHandler(second), kResultOk);
    // Only the fixture's pointer is left, so both of the controller's references to the old
    // handler were given back.
    EXPECT_EQ(handler->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 3);
    CoreGestures({Gesture(ParameterGesture::Change, 0, 10.0f)});
    component->getTailSamples();
    EXPECT_TRUE(handler->calls.empty());
    // A lone Change reaches the host as three calls, whereas a Change between Begin and End, as in
    // the first test, adds just one.
    EXPECT_EQ(second->calls.size(), 3u);
}

TEST_F(Handler, WithoutAHandlerTheGesturesGoNowhere)
{
    EXPECT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler->getRefCount(), 1);
    CoreGestures({Gesture(ParameterGesture::Change, 0, 10.0f)});
    component->getTailSamples();
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(Handler, TheSameHandlerIsNotAskedForItsSecondInterfaceAgain)
{
    // This one query dates from when the fixture set the handler.
    EXPECT_EQ(handler->handler2Queries, 1);
    const int32 held = handler->getRefCount();
    EXPECT_EQ(controller->setComponentHandler(handler), kResultOk);
    EXPECT_EQ(handler->handler2Queries, 1);
    EXPECT_EQ(handler->getRefCount(), held);
}

TEST_F(Handler, EitherKindOfHandlerIsHeldAndLetGoOnce)
{
    // The controller holds the handler and, where offered, its second interface.
    for (const bool offersHandler2 : {true, false}) {
        IPtr<HostHandler> other = owned(new HostHandler(offersHandler2));
        EXPECT_EQ(controller->setComponentHandler(other), kResultOk);
        // The question is asked once of either kind, and a refusal is not followed by another try.
        EXPECT_EQ(other->handler2Queries, 1);
        // The local pointer accounts for one reference and the handler for another; the third
        // exists only where the second interface is offered.
        EXPECT_EQ(other->getRefCount(), offersHandler2 ? 3 : 2) << offersHandler2;
        EXPECT_EQ(controller->setComponentHandler(nullptr), kResultOk);
        EXPECT_EQ(other->getRefCount(), 1) << offersHandler2;
    }
}

TEST_F(Handler, TerminateLetsGoOfTheHandler)
{
    EXPECT_GT(handler->getRefCount(), 1);
    controller->terminate();
    EXPECT_EQ(handler->getRefCount(), 1);
    // The component is still running and the core still calls back, so this shows that the gesture
    // finds no handler after terminate.
    CoreGestures({Gesture(ParameterGesture::Change, 0, 10.0f)});
    component->getTailSamples();
    EXPECT_TRUE(handler->calls.empty());
    // The fixture's tear-down still follows, so the controller is initialized again before the
    // test ends.
    controller->initialize(&host);
}

}  // namespace
}  // namespace ControllerTest
