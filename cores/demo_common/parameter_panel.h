#pragma once
// The demo cores' user interface: one row per parameter (a slider, a list or a switch, with the
// value as text) in a window of its own inside the window the hook gives. Free of Win32 types so
// that the cores' logic builds anywhere; the window code is in parameter_panel_win32.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qvcore/hook_callback_records.h"
#include "parameter_set.h"

// Control identifiers: the control of parameter i has identifier kPanelFirstControlId + i.
inline constexpr int32_t kPanelFirstControlId = 100;
// Sliders run over this many steps between a parameter's normalized 0 and 1.
inline constexpr int32_t kPanelSliderSteps = 1000;
inline constexpr int32_t kPanelRowHeight = 34;
inline constexpr int32_t kPanelWidth = 380;

constexpr int32_t PanelHeight(int32_t parameterCount)
{
    return 44 + parameterCount * kPanelRowHeight;
}

class ParameterPanel {
public:
    // Called on the window's thread when a control moves a value, once per gesture step.
    using EditHandler = std::function<void(qvcore::ParameterGesture gesture, int32_t index, float plain)>;

    // Builds the panel as a child of parentWindow; null when the window cannot be made.
    static std::unique_ptr<ParameterPanel> Open(void* parentWindow, const std::string& title,
                                                const ParameterSet& parameters, EditHandler onEdit);
    virtual ~ParameterPanel() = default;

    virtual void* window() const = 0;
    // Brings the controls up to the parameters' values. May be called from any thread: the
    // update runs later on the window's thread.
    virtual void showValuesLater() = 0;
};
