#pragma once
// Captures and dismisses the real message boxes a test provokes, so no test waits for a click.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CapturedBox {
    std::string caption;
    std::string text;
};

// While alive, a background thread finds every message box ("#32770" dialog) of this process,
// records its caption and text, runs the optional observer, and dismisses it with OK.
// Message boxes are modal: by the time the call that showed one returns, it has been recorded.
class MessageBoxWatcher {
public:
    using Observer = std::function<void(HWND box)>;

    explicit MessageBoxWatcher(Observer observer = {});
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<CapturedBox> boxes() const;
    void clear();

private:
    void run();

    Observer observer_;
    mutable std::mutex mutex_;
    std::vector<CapturedBox> boxes_;
    std::vector<HWND> dismissed_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
