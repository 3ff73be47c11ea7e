#pragma once
// The plug-in view: one child window inside the host's window, in which the core builds its
// user interface. Every request reaches the core through the hook of the same instance.
#include <cstdint>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

class VST3Plugin;

class VST3Editor : public Steinberg::Vst::EditorView,
                   public Steinberg::Vst::IParameterFinder,
                   public Steinberg::IPlugFrame,
                   public Steinberg::IPlugViewContentScaleSupport {
public:
    // The view holds a reference to the controller (through EditorView) and the component's
    // address without one: the controller keeps the component alive while it hands out views.
    VST3Editor(Steinberg::Vst::EditController* controller, VST3Plugin* component);

    float contentScaleFactor() const { return contentScale_; }

    // IPlugFrame: asks the host frame for a new size of this view.
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) SMTG_OVERRIDE;

    // The rest of the view's operations are declared by the view's implementation.

private:
    Steinberg::ViewRect sizeRect_;
    void* parentWindow_ = nullptr;
    void* childWindow_ = nullptr;
    uint8_t interfaceOpen_ = 0;
    VST3Plugin* component_ = nullptr;
    uint8_t forwardEvents_ = 0;
    float contentScale_ = 1.0f;
};
