#pragma once
// What the audio component needs of its edit controller: the host's component handler, through
// which the core's edit gestures and latency changes reach the host, and the views the core may
// ask to resize. The edit controller implements it; the component holds a counted reference, found
// through the live-object registry (the controller answers no one its identifier).
#include <cstdint>

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "base/source/fobject.h"

class EditControllerLink : public Steinberg::FUnknown {
public:
    // The handler with a reference added, or null when the host has set none. Takes the
    // controller's own lock, never the component's.
    virtual Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler() = 0;
    // The core's request for a new size of its user interface (unscaled); true when the one
    // attached view asked its host frame for it, false with no view or several.
    virtual bool resizeEditor(int32_t width, int32_t height) = 0;
    // The component was terminated: the controller lets go of it if it holds it, so that the
    // two cannot keep each other alive when the host never disconnects them.
    virtual void forgetComponent(const void* component) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(EditControllerLink, 0x5176B0E1, 0x3C2A4D8E, 0x9B7F6A51, 0xC0D2E4F7)
