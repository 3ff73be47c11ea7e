/*
 * Builds the editor out of Win32 controls and keeps it in step with a ParameterSet that it only
 * reads. Open creates the window and its rows; windowProc then finds the panel through the
 * window's user data and passes control notifications to onSlider or onCommand. These turn
 * positions into plain values and report them through the edit handler as Begin, Change and End,
 * reading the set again afterwards for what it holds. Changes from outside arrive through
 * showValuesLater as a posted message, so that the controls are updated on the window's own
 * thread.
 */
#include "parameter_panel.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace qvcore;

namespace {

constexpr wchar_t kPanelClass[] = L"QvDemoParameterPanel";
// Messages from WM_APP up are left to applications, so this one does not collide with the
// system's.
constexpr UINT kShowValuesMessage = WM_APP + 1;
constexpr int kMargin = 10;
constexpr int kTitleHeight = 34;
constexpr int kLabelWidth = 100;
constexpr int kControlWidth = 180;
// 10 + 100 + 180 + 10 puts the value text at 300, which leaves it 70 of the panel's 380 pixels.
constexpr int kValueLeft = kMargin + kLabelWidth + kControlWidth + 10;
constexpr int kValueWidth = kPanelWidth - kValueLeft - kMargin;

HINSTANCE CoreModule()
{
    // Looks the module up by an address inside it, which gives the module holding this code and
    // not the host's executable. The reference count is left alone, so there is nothing to free.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CoreModule), &module);
    return module;
}

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call measures, the second converts. The length is passed explicitly, so no
    // terminator is counted; a failed measurement gives an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// DestroyWindow takes the child windows along, so the controls of the rows need no owners. It has
// to run on the thread that created the window.
struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

class Win32ParameterPanel final : public ParameterPanel {
public:
    Win32ParameterPanel(const ParameterSet& parameters, EditHandler onEdit)
        : parameters_(parameters), onEdit_(std::move(onEdit))
    {
    }
    ~Win32ParameterPanel() override
    {
        // The window goes first: a class cannot be unregistered while a window of it exists, and
        // windowProc still needs the panel for WM_DESTROY.
        window_.reset();
        UnregisterClassW(kPanelClass, CoreModule());  // fails quietly while another panel is open
    }

    bool create(HWND parent, const std::string& title);
    void* window() const override { return window_.get(); }
    void showValuesLater() override
    {
        // Only the first request since the last refresh posts a message, so a burst of parameter
        // changes does not fill the queue.
        if (!refreshPending_.exchange(true))
            PostMessageW(window_.get(), kShowValuesMessage, 0, 0);
    }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND addChild(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width,
                  int height, int32_t id);
    void addRow(int32_t index);
    void showValues();
    void showValueText(int32_t index);
    void onSlider(HWND slider, int code);
    void onCommand(int32_t index, int code);
    void edit(ParameterGesture gesture, int32_t index, float plain) { onEdit_(gesture, index, plain); }

    // Held by reference: the set has to outlive the panel.
    const ParameterSet& parameters_;
    EditHandler onEdit_;
    OwnedWindow window_;
    // Both lists are indexed by parameter; a control that could not be made stays in them as null.
    std::vector<HWND> controls_;
    std::vector<HWND> valueTexts_;
    std::atomic<bool> refreshPending_{false};
    int32_t sliding_ = -1;  // parameter whose slider gesture is open
};

bool RegisterPanelClass()
{
    // Another open panel may have registered the class already, and registering it twice would
    // fail.
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(CoreModule(), kPanelClass, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its panel
    windowClass.hInstance = CoreModule();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour given in place of a class brush has to be passed with 1 added.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kPanelClass;
    return RegisterClassExW(&windowClass) != 0;
}

bool Win32ParameterPanel::create(HWND parent, const std::string& title)
{
    // The trackbar class comes from the common controls and must be registered before addRow makes
    // a slider.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    if (!RegisterPanelClass())
        return false;
    // Two parameters give a height of 44 + 2 * 34 = 112.
    window_.reset(CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kPanelWidth,
                                  PanelHeight(parameters_.count()), parent, nullptr, CoreModule(), nullptr));
    if (!window_)
        return false;
    // The panel pointer is set before the procedure, so that windowProc finds it from its first
    // message. Messages sent during creation have gone to DefWindowProcW.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProc));
    addChild(L"STATIC", Widen(title), SS_LEFT, kMargin, kMargin, kPanelWidth - 2 * kMargin, 20, 0);
    for (int32_t index = 0; index < parameters_.count(); ++index)
        addRow(index);
    // Needs every row in place, as it indexes both control lists by parameter.
    showValues();
    return true;
}

HWND Win32ParameterPanel::addChild(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y,
                                   int width, int height, int32_t id)
{
    // For a child window the menu argument carries the control identifier, which WM_COMMAND and
    // GetDlgCtrlID later give back.
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                 window_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), CoreModule(),
                                 nullptr);
    if (child)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

void Win32ParameterPanel::addRow(int32_t index)
{
    const ParameterDefinition& definition = parameters_.definition(index);
    // Parameter 2 has its row at 34 + 2 * 34 = 102.
    const int top = kTitleHeight + index * kPanelRowHeight;
    const int32_t id = kPanelFirstControlId + index;
    addChild(L"STATIC", Widen(definition.name), SS_LEFT, kMargin, top + 6, kLabelWidth, 20, 0);
    HWND control = nullptr;
    switch (definition.kind) {
    case ParameterKind::Continuous:
        control = addChild(TRACKBAR_CLASSW, L"", WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, kMargin + kLabelWidth, top,
                           kControlWidth, 28, id);
        SendMessageW(control, TBM_SETRANGEMIN, FALSE, 0);
        SendMessageW(control, TBM_SETRANGEMAX, FALSE, kPanelSliderSteps);
        // A page step is 50 of the 1000 positions and a line step is 5, so 5% and 0.5% of the
        // normalized range.
        SendMessageW(control, TBM_SETPAGESIZE, 0, kPanelSliderSteps / 20);
        SendMessageW(control, TBM_SETLINESIZE, 0, kPanelSliderSteps / 200);
        break;
    case ParameterKind::List:
        // The height of a combo box includes its dropped list, hence 200 in a row of 34.
        control = addChild(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kMargin + kLabelWidth,
                           top + 2, kControlWidth, 200, id);
        // The list is not sorted, so an entry's index is its value less the minimum, as showValues
        // and onCommand count on. The control copies the text, so the temporary string may go.
        for (const std::string& name : definition.valueNames)
            SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(name).c_str()));
        break;
    case ParameterKind::OnOff:
        control = addChild(L"BUTTON", L"", WS_TABSTOP | BS_AUTOCHECKBOX, kMargin + kLabelWidth, top + 4,
                           kControlWidth, 22, id);
        break;
    }
    // Pushed even when null, so that the next parameter's control keeps its index.
    controls_.push_back(control);
    valueTexts_.push_back(addChild(L"STATIC", L"", SS_LEFT, kValueLeft, top + 6, kValueWidth, 20, 0));
}

void Win32ParameterPanel::showValues()
{
    // Cleared before the values are read: a change that arrives during the loop then posts a
    // refresh of its own and is not lost.
    refreshPending_ = false;
    for (int32_t index = 0; index < parameters_.count(); ++index) {
        // The text is updated even for a slider being dragged, whose position is left alone.
        showValueText(index);
        if (index == sliding_ || controls_[index] == nullptr)
            continue;  // the user's hand is on it
        const float plain = parameters_.value(index);
        const ParameterDefinition& definition = parameters_.definition(index);
        switch (definition.kind) {
        case ParameterKind::Continuous:
            // A normalized 0.25 becomes position 250. Setting a control by message sends no edit
            // notification, so a refresh does not come back as a gesture.
            SendMessageW(controls_[index], TBM_SETPOS, TRUE,
                         std::lround(parameters_.toNormalized(index, plain) * kPanelSliderSteps));
            break;
        case ParameterKind::List:
            // With a minimum of 1, the value 3 selects entry 2.
            SendMessageW(controls_[index], CB_SETCURSEL, std::lround(plain - definition.minimum), 0);
            break;
        case ParameterKind::OnOff:
            SendMessageW(controls_[index], BM_SETCHECK, plain >= 0.5f ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
    }
}

void Win32ParameterPanel::showValueText(int32_t index)
{
    if (valueTexts_[index])
        SetWindowTextW(valueTexts_[index], Widen(parameters_.formatValue(index, parameters_.value(index))).c_str());
}

// A slider gesture runs from its first movement to the end-of-track notification that follows
// every drag, click and key press.
void Win32ParameterPanel::onSlider(HWND slider, int code)
{
    const int32_t index = GetDlgCtrlID(slider) - kPanelFirstControlId;
    // The identifier alone is not enough; the handle must also be the one kept for that parameter.
    if (!parameters_.contains(index) || controls_[index] != slider)
        return;
    if (code == TB_ENDTRACK) {
        // An end of track without a gesture open on this slider sends nothing, so each End follows
        // a Begin.
        if (sliding_ == index) {
            sliding_ = -1;
            edit(ParameterGesture::End, index, parameters_.value(index));
        }
        return;
    }
    // Moving another slider first closes the gesture still open, so that two slider gestures never
    // overlap.
    if (sliding_ != index) {
        if (sliding_ >= 0)
            edit(ParameterGesture::End, sliding_, parameters_.value(sliding_));
        sliding_ = index;
        edit(ParameterGesture::Begin, index, parameters_.value(index));
    }
    const auto position = static_cast<float>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    // Position 250 gives the normalized 0.25. The position was made a float above, so this is no
    // integer division.
    edit(ParameterGesture::Change, index, parameters_.toPlain(index, position / kPanelSliderSteps));
    showValueText(index);
}

void Win32ParameterPanel::onCommand(int32_t index, int code)
{
    if (!parameters_.contains(index))
        return;
    const ParameterDefinition& definition = parameters_.definition(index);
    float plain;
    // Any other notification, or one that does not fit the parameter's kind, ends in the return
    // below and opens no gesture.
    if (definition.kind == ParameterKind::List && code == CBN_SELCHANGE) {
        const LRESULT selected = SendMessageW(controls_[index], CB_GETCURSEL, 0, 0);
        if (selected == CB_ERR)
            return;
        plain = definition.minimum + static_cast<float>(selected);
    } else if (definition.kind == ParameterKind::OnOff && code == BN_CLICKED) {
        // An automatic check box has already switched itself when BN_CLICKED arrives, so the state
        // read here is the new one.
        plain = SendMessageW(controls_[index], BM_GETCHECK, 0, 0) == BST_CHECKED ? definition.maximum : definition.minimum;
    } else {
        return;
    }
    // A choice or a click is a whole gesture in itself. End reads the set again, so it carries the
    // value as stored after the change.
    edit(ParameterGesture::Begin, index, parameters_.value(index));
    edit(ParameterGesture::Change, index, plain);
    edit(ParameterGesture::End, index, parameters_.value(index));
    showValueText(index);
}

LRESULT CALLBACK Win32ParameterPanel::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<Win32ParameterPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (panel != nullptr) {
        switch (message) {
        case WM_HSCROLL:
            // A trackbar reports to its parent as a scroll bar does, with its handle in lParam and
            // the code in the low word.
            panel->onSlider(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return 0;
        case WM_COMMAND:
            // Identifiers below the first control's give a negative index, which is left to the
            // contains test in onCommand.
            panel->onCommand(static_cast<int32_t>(LOWORD(wParam)) - kPanelFirstControlId, HIWORD(wParam));
            return 0;
        case kShowValuesMessage:
            panel->showValues();
            return 0;
        case WM_DESTROY:
            // Messages that still follow, such as WM_NCDESTROY, then find no panel and take the
            // default path.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<ParameterPanel> ParameterPanel::Open(void* parentWindow, const std::string& title,
                                                     const ParameterSet& parameters, EditHandler onEdit)
{
    auto panel = std::make_unique<Win32ParameterPanel>(parameters, std::move(onEdit));
    // When creation fails, the panel goes out of scope here and takes with it any window already
    // made.
    if (!panel->create(static_cast<HWND>(parentWindow), title))
        return nullptr;
    return panel;
}
