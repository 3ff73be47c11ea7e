/*
 * Opens a real error box through Util::ShowErrorBox and looks at it from inside while it is up.
 * The test makes two top-level windows on its own thread, one of them disabled beforehand, and a
 * third on another thread. A MessageBoxWatcher callback records owner, enabled states, icon and
 * buttons in a BoxObservation, which is judged after the watcher's scope has ended. The enabled
 * states are then read again to see what the call put back.
 */
#include "util/error_box.h"

#include "support/message_box_watcher.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace {

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

OwnedWindow MakeTopLevelWindow(const wchar_t* title)
{
    return OwnedWindow(CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
}

// What the watcher saw while the box was up.
struct BoxObservation {
    HWND owner = nullptr;
    // This flag and the three after it start at the opposite of the expected result, so a callback
    // that never ran fails the test.
    bool hostWindowEnabled = true;
    bool alreadyDisabledWindowEnabled = true;
    bool otherThreadWindowEnabled = false;
    bool showsErrorIcon = false;
    std::vector<int> visibleButtons;
};

struct ChildScan {
    HICON errorIcon;
    BoxObservation* observation;
};

BOOL CALLBACK ScanChild(HWND child, LPARAM scanPointer)
{
    // Points to a ChildScan on the caller's stack, which stays valid because EnumChildWindows
    // returns only after the last child.
    auto* scan = reinterpret_cast<ChildScan*>(scanPointer);
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(className, L"Button") == 0 && IsWindowVisible(child))
        scan->observation->visibleButtons.push_back(GetDlgCtrlID(child));
    // Comparing handles is enough, since LoadIconW hands out a shared handle for a stock icon.
    if (_wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == scan->errorIcon)
        scan->observation->showsErrorIcon = true;
    // TRUE keeps the enumeration going, so a second button would be recorded too.
    return TRUE;
}

// A top-level window owned by another thread, alive until the object ends.
class OtherThreadWindow {
public:
    // Blocks until the new thread has published its handle, nullptr if creation failed. The window
    // is a local of the thread function because DestroyWindow works only on the thread that
    // created the window.
    OtherThreadWindow()
        : thread_([this] {
              OwnedWindow window = MakeTopLevelWindow(L"other thread");
              created_.set_value(window.get());
              finish_.get_future().wait();
          })
    {
        window_ = created_.get_future().get();
    }
    ~OtherThreadWindow()
    {
        // The thread waits for this value; joining first would never return.
        finish_.set_value();
        thread_.join();
    }
    HWND get() const { return window_; }

private:
    std::promise<HWND> created_;
    std::promise<void> finish_;
    HWND window_ = nullptr;
    // Declared last, so both promises exist before the thread that uses them starts.
    std::thread thread_;
};

TEST(ShowErrorBox, ShowsOwnerlessErrorBoxWhileThreadWindowsAreDisabled)
{
    OwnedWindow hostWindow = MakeTopLevelWindow(L"host main window");
    OwnedWindow alreadyDisabled = MakeTopLevelWindow(L"host disabled window");
    ASSERT_TRUE(hostWindow && alreadyDisabled) << "windows need a display";
    EnableWindow(alreadyDisabled.get(), FALSE);
    OtherThreadWindow otherThreadWindow;
    ASSERT_NE(otherThreadWindow.get(), nullptr);

    BoxObservation seen;
    {
        MessageBoxWatcher watcher([&](HWND box) {
            seen.owner = GetWindow(box, GW_OWNER);
            seen.hostWindowEnabled = IsWindowEnabled(hostWindow.get()) != FALSE;
            seen.alreadyDisabledWindowEnabled = IsWindowEnabled(alreadyDisabled.get()) != FALSE;
            seen.otherThreadWindowEnabled = IsWindowEnabled(otherThreadWindow.get()) != FALSE;
            ChildScan scan{LoadIconW(nullptr, IDI_ERROR), &seen};
            EnumChildWindows(box, ScanChild, reinterpret_cast<LPARAM>(&scan));
        });
        // The curly quotes are UTF-8 (E2 80 9C and E2 80 9D) and must come back unchanged in the
        // captured text.
        Util::ShowErrorBox("Fatal Error", "Can't load core \xE2\x80\x9C" "x\xE2\x80\x9D [0x7E]");

        const std::vector<CapturedBox> boxes = watcher.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Fatal Error");
        EXPECT_EQ(boxes[0].text, "Can't load core \xE2\x80\x9C" "x\xE2\x80\x9D [0x7E]");
    }

    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_FALSE(seen.hostWindowEnabled);
    EXPECT_FALSE(seen.alreadyDisabledWindowEnabled);
    EXPECT_TRUE(seen.otherThreadWindowEnabled);
    EXPECT_TRUE(seen.showsErrorIcon);
    EXPECT_EQ(seen.visibleButtons, std::vector<int>{IDOK});

    // Only the window that was enabled before the call is enabled again; the other keeps its
    // disabled state.
    EXPECT_TRUE(IsWindowEnabled(hostWindow.get()));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.get()));
    EXPECT_TRUE(IsWindowEnabled(otherThreadWindow.get()));
}

}  // namespace
