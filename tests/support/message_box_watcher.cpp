/*
 * A background thread lists the top-level windows again and again, picks out this process's
 * visible dialogs, records each one and answers it. The order for each box is read, observe,
 * record, dismiss. The recorded list is shared with the test's thread under a mutex, while the
 * list of dismissed handles belongs to the background thread alone.
 */
#include "support/message_box_watcher.h"

#include <algorithm>
#include <chrono>

#include "util/utf.h"

namespace {

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One character more than the length leaves room for the terminator that GetWindowTextW
    // writes; the resize to the copied length then drops it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool IsMessageBoxOfThisProcess(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return false;
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return wcscmp(className, L"#32770") == 0;
}

BOOL CALLBACK CollectMessageBoxes(HWND window, LPARAM found)
{
    if (IsMessageBoxOfThisProcess(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    // TRUE keeps the enumeration going, so one pass finds several boxes.
    return TRUE;
}

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

// The thread is the last member, so everything run() uses is already built when it starts.
MessageBoxWatcher::MessageBoxWatcher(Observer observer)
    : observer_(std::move(observer)), thread_([this] { run(); })
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    // The loop looks at the flag once per pass, so the join waits for the current pass and its
    // pause.
    stop_ = true;
    thread_.join();
}

std::vector<CapturedBox> MessageBoxWatcher::boxes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

void MessageBoxWatcher::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.clear();
}

void MessageBoxWatcher::run()
{
    while (!stop_) {
        std::vector<HWND> found;
        EnumWindows(CollectMessageBoxes, reinterpret_cast<LPARAM>(&found));
        // A dismissed box may linger for a moment; forget it once it is gone so handles can be reused.
        dismissed_.erase(std::remove_if(dismissed_.begin(), dismissed_.end(), [](HWND w) { return !IsWindow(w); }),
                         dismissed_.end());
        for (HWND box : found) {
            if (std::find(dismissed_.begin(), dismissed_.end(), box) != dismissed_.end())
                continue;
            // Both texts are read before the observer runs, so nothing it does to the box alters
            // the record.
            CapturedBox captured{Util::ToUtf8(WindowText(box).c_str()),
                                 Util::ToUtf8(WindowText(GetDlgItem(box, kMessageBoxTextId)).c_str())};
            if (observer_)
                observer_(box);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                boxes_.push_back(std::move(captured));
            }
            // Remembered because the box may still be there on the next pass, which would record
            // it a second time.
            dismissed_.push_back(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
