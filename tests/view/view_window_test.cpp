// The view's child window in a real host window: its class, its creation and removal, the
// requests that open and close the core's user interface, and the messages the core is given.
#include <cwctype>
#include <thread>

#include "util/number_format.h"
#include "util/utf.h"
#include "view_fixture.h"

using namespace qvcore;

using namespace Steinberg;
using namespace ViewTest;

namespace {

// TestPlug and 258 come from ProductDescription in the fixture, so a change to the name or version
// there must be repeated here.
const std::wstring kClassPrefix = L"Qv_TestPlug_v258_f11_Window.";

class ViewWindow : public ViewInHost {};

TEST_F(ViewWindow, AttachMakesAChildOfItsOwnClassNamedAfterTheProductAndItsProcedure)
{
    IPtr<VST3Editor> view = MakeView(component);
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    const HWND child = host.child();
    ASSERT_NE(child, nullptr);

    const std::wstring className = ClassNameOf(child);
    // rfind with start position 0 can match only at the very beginning, which makes this a test
    // for the prefix. It must hold before the substr below cuts the prefix off.
    ASSERT_EQ(className.rfind(kClassPrefix, 0), 0u) << Util::ToUtf8(className.c_str());
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // Reads the registered class back, so the expected suffix is built from the procedure Windows
    // really calls and not from a symbol of the view.
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), className.c_str(), &info));
    // The name ends in the address of the class's own procedure, upper-case, no leading zeros.
    EXPECT_EQ(Util::ToUtf8(className.substr(kClassPrefix.size()).c_str()),
              Util::ToString(reinterpret_cast<const void*>(info.lpfnWndProc)));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.cbWndExtra, 0);
    EXPECT_EQ(info.hbrBackground, nullptr);
    EXPECT_EQ(info.hCursor, nullptr);

    wchar_t title[64] = {};
    GetWindowTextW(child, title, 64);
    EXPECT_STREQ(title, L"Test Plug");
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // Only the three required bits are compared; other style bits may be set without failing the
    // test.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindowLongPtrW(child, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
    EXPECT_EQ(ClientSize(child), (Size{kDefaultWidth, kDefaultHeight}));
    EXPECT_TRUE(view->isAttached());
    view->removed();
}

TEST_F(ViewWindow, AttachAsksTheCoreThenOpensItsInterfaceInTheChildAndTellsItOpened)
{
    const int32_t coreValue = 0x5A17;
    // Every editor request answered from here on gets this value written into it. The journal
    // keeps records as they were sent, so finding the value in Open shows that the view carried it
    // over from the answer to QueryBeforeOpen.
    Core().setRecordBytes(CoreOpcode::EditorRequest, offsetof(EditorRequestRecord, coreValue), &coreValue,
                          sizeof coreValue);
    IPtr<VST3Editor> view = MakeView(component);
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);

    EXPECT_EQ(RequestKinds(),
              Kinds({EditorRequestKind::QueryBeforeOpen, EditorRequestKind::Open, EditorRequestKind::Opened}));
    std::vector<EditorRequestRecord> open;
    for (const EditorRequestRecord& record : EditorRequests())
        if (record.kind == static_cast<int32_t>(EditorRequestKind::Open))
            open.push_back(record);
    ASSERT_EQ(open.size(), 1u);
    // Open already names the child window, so the window has to exist before the core is asked to
    // open.
    EXPECT_EQ(open[0].childWindow, host.child());
    EXPECT_EQ(open[0].coreValue, coreValue);
    EXPECT_EQ(open[0].hostCode, 0);  // neither the program's name nor the host's name is known
    EXPECT_EQ(open[0].notFruityWrapper, 1);
    EXPECT_EQ(open[0].zero1, 0);
    EXPECT_EQ(std::vector<uint8_t>(open[0].zero0, open[0].zero0 + 8), std::vector<uint8_t>(8, 0));

    // The core built its interface inside the child window, on the thread now recorded as the
    // user interface's.
    const HWND coreWindow = static_cast<HWND>(Core().editorWindow(component->coreInstance()));
    ASSERT_NE(coreWindow, nullptr);
    EXPECT_EQ(GetParent(coreWindow), host.child());
    EXPECT_EQ(component->uiThreadFlag(), 1u);
    // Starts at 1, so the 0 expected below can only be what the other thread was told. The join
    // finishes before the value is read.
    uint32_t flagElsewhere = 1;
    std::thread([&] { flagElsewhere = component->uiThreadFlag(); }).join();
    EXPECT_EQ(flagElsewhere, 0u);
    view->removed();
}

TEST_F(ViewWindow, RemovedClosesTheInterfaceDestroysTheWindowsAndUnregistersTheClass)
{
    IPtr<VST3Editor> view = attachedView();
    const HWND child = host.child();
    // The handles and the class name are taken while the windows live; after removal neither the
    // host nor the core could supply them.
    const HWND coreWindow = static_cast<HWND>(Core().editorWindow(component->coreInstance()));
    const std::wstring className = ClassNameOf(child);
    ASSERT_TRUE(ClassRegistered(className));

    EXPECT_EQ(view->removed(), kResultOk);
    // Closing comes before Close, and nothing else is sent while the windows are destroyed:
    // messages arriving during the teardown must not show up as WindowMessage requests.
    EXPECT_EQ(RequestKinds(), Kinds({EditorRequestKind::Closing, EditorRequestKind::Close}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(coreWindow));
    EXPECT_FALSE(ClassRegistered(className));
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->removed(), kResultFalse);  // nothing open any more

    // Attached again, the view makes a new window and the core opens again.
    Core().clearJournal();
    ASSERT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    EXPECT_TRUE(IsWindow(host.child()));
    EXPECT_EQ(RequestKinds(),
              Kinds({EditorRequestKind::QueryBeforeOpen, EditorRequestKind::Open, EditorRequestKind::Opened}));
    EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(ViewWindow, TwoViewsShareTheClassAndRemovingOneLeavesItForTheOther)
{
    HostWindow secondHost;
    SetupTest::NamedHost secondApplication(u"Test Host");
    // The second view gets its own component, and so its own core instance, as well as its own
    // host window. What the two views have in common is the window class.
    IPtr<VST3Plugin> secondComponent = MakeComponent();
    ASSERT_EQ(secondComponent->initialize(&secondApplication), kResultOk);
    IPtr<VST3Editor> first = attachedView();
    IPtr<VST3Editor> second = MakeView(secondComponent);
    ASSERT_EQ(second->attached(secondHost.handle(), kPlatformTypeHWND), kResultOk);
    const std::wstring className = ClassNameOf(host.child());
    EXPECT_EQ(ClassNameOf(secondHost.child()), className);

    EXPECT_EQ(first->removed(), kResultOk);
    // Windows cannot unregister a class that still has windows, and the second view needs it, so
    // the class may go only with the last view.
    EXPECT_TRUE(ClassRegistered(className));
    ASSERT_TRUE(IsWindow(secondHost.child()));

    Core().clearJournal();
    ViewRect larger(0, 0, 520, 410);
    // Resizing after the first removal shows that the second view still works and that its core
    // alone is told.
    EXPECT_EQ(second->onSize(&larger), kResultOk);
    EXPECT_EQ(ClientSize(secondHost.child()), (Size{520, 410}));
    EXPECT_EQ(RequestKinds(), Kinds({EditorRequestKind::SizeChanged}));

    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_FALSE(ClassRegistered(className));
    // TearDown terminates only the fixture's own component, so this one has to be ended here.
    secondComponent->terminate();
}

TEST_F(ViewWindow, MessagesOfTheOpenInterfaceReachTheCoreWhichMayHandleThem)
{
    IPtr<VST3Editor> view = attachedView();
    const HWND child = host.child();
    const UINT message = WM_APP + 7;

    // Not handled by the core: the default procedure answers (0 for an application message).
    EXPECT_EQ(SendMessageW(child, message, static_cast<WPARAM>(0x100000007ull), static_cast<LPARAM>(-2)), 0);
    const std::vector<EditorRequestRecord> requests = EditorRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, static_cast<int32_t>(EditorRequestKind::WindowMessage));
    EXPECT_EQ(requests[0].message, static_cast<int32_t>(message));
    EXPECT_EQ(requests[0].messageParam1, 7);  // the low 32 bits
    // -2 survives the cut to 32 bits because its upper half is only sign bits, while 0x100000007
    // above loses its top bit and becomes 7.
    EXPECT_EQ(requests[0].messageParam2, -2);
    EXPECT_EQ(requests[0].messageHandled, 0);

    const int32_t handled = 1;
    // The core now marks each request as handled, so the view must return 1 in place of the
    // default procedure's 0. The script stays in force until TearDown resets the core.
    Core().setRecordBytes(CoreOpcode::EditorRequest, offsetof(EditorRequestRecord, messageHandled), &handled,
                          sizeof handled);
    EXPECT_EQ(SendMessageW(child, message, 0, 0), 1);
    view->removed();
}

TEST_F(ViewWindow, AWindowOfTheClassWithoutAViewAnswersOneWithoutTellingTheCore)
{
    // The attached view is needed only to keep the class registered; without it CreateWindowExW
    // would find no class of this name.
    IPtr<VST3Editor> view = attachedView();
    const std::wstring className = ClassNameOf(host.child());
    // Like the messages of window creation, before the view's address is stored.
    const HWND bare = CreateWindowExW(0, className.c_str(), L"", WS_CHILD, 0, 0, 10, 10, host.handle(), nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    // Creation succeeds because the procedure answers 1: a 0 in reply to WM_NCCREATE would make
    // CreateWindowExW give up and return null.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(SendMessageW(bare, WM_APP + 1, 0, 0), 1);
    EXPECT_EQ(SendMessageW(bare, WM_GETTEXTLENGTH, 0, 0), 1);  // the default would say 0
    DestroyWindow(bare);
    EXPECT_TRUE(EditorRequests().empty());
    view->removed();
}

TEST_F(ViewWindow, AChildThatCannotBeMadeLeavesTheInterfaceClosed)
{
    IPtr<VST3Editor> view = MakeView(component);
    const HWND notAWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF1234));
    ASSERT_FALSE(IsWindow(notAWindow));
    // attached reports success even though no window came about. The failure shows only in
    // isAttached and in removed answering false, and the core is not even sent QueryBeforeOpen.
    EXPECT_EQ(view->attached(notAWindow, kPlatformTypeHWND), kResultOk);
    EXPECT_TRUE(EditorRequests().empty());
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->removed(), kResultFalse);
}

TEST_F(ViewWindow, AViewReleasedWithoutRemovalTakesItsWindowWithIt)
{
    IPtr<VST3Editor> view = attachedView();
    const HWND child = host.child();
    // Drops the last reference without a call to removed, so destroying the view has to destroy
    // the child window. Otherwise the window would go on holding the address of a view that is
    // gone.
    view = nullptr;
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(ViewWindow, WithoutAComponentNothingIsMadeAndNothingCanBeRemoved)
{
    // A view with no component has no core to ask, yet attached still answers kResultOk, as it
    // does for a bad parent window.
    IPtr<VST3Editor> view = MakeView(nullptr);
    EXPECT_EQ(view->attached(host.handle(), kPlatformTypeHWND), kResultOk);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->removed(), kResultFalse);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect proposed(0, 0, 300, 200);
    // The rectangle is valid, so the refusal comes from the absent component and not from the
    // argument.
    EXPECT_EQ(view->checkSizeConstraint(&proposed), kInvalidArgument);
    EXPECT_TRUE(EditorRequests().empty());
}

}  // namespace
