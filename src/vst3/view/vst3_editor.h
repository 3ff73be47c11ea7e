#pragma once
// The plug-in view: one child window inside the host's window, in which the core builds its
// user interface. Every request reaches the core through the hook of the same instance.
#include <cstdint>
#include <string>

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vst3/view/editor_window.h"

class VST3Plugin;
namespace qvcore {
struct EditorRequestRecord;
}

class VST3Editor : public Steinberg::Vst::EditorView,
                   public Steinberg::Vst::IParameterFinder,
                   public Steinberg::IPlugFrame,
                   public Steinberg::IPlugViewContentScaleSupport {
public:
    // The view holds a reference to the controller (through EditorView) and one to the
    // component: a host may disconnect and release the component while the view is still up.
    VST3Editor(Steinberg::Vst::EditController* controller, VST3Plugin* component);
    // Leaves the controller's list before any member goes, and closes the core's user interface
    // of a view the host released without removing it.
    ~VST3Editor() override;

    // A reference for the controller, which finds the view in a list that does not own it;
    // false when the view's last reference is already gone.
    bool addRefIfAlive();

    float contentScaleFactor() const { return contentScale_; }

    // IPlugFrame: asks the host frame for a new size of this view.
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) SMTG_OVERRIDE;

    // ---- IPlugView, the window's part (vst3_editor_window.cpp)
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API removed() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) SMTG_OVERRIDE;

    // A message that reached the child window once the view's address is stored in it; true when
    // the core handled it.
    bool windowMessage(uint32_t message, int32_t firstParameter, int32_t secondParameter);

    // ---- IPlugView, the rest (vst3_editor.cpp)
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API onWheel(float distance) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API canResize() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) SMTG_OVERRIDE;

    // IParameterFinder: the core's user interface is opaque to the view, so never a parameter.
    Steinberg::tresult PLUGIN_API findParameter(Steinberg::int32 xPos, Steinberg::int32 yPos,
                                                Steinberg::Vst::ParamID& resultTag) SMTG_OVERRIDE;

    // IPlugViewContentScaleSupport
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) SMTG_OVERRIDE;

    // IPlugFrame is for the view itself and the controller; hosts are not offered it.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return EditorView::addRef(); }
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE { return EditorView::release(); }

private:
    // vst3_editor.cpp
    Steinberg::tresult forwardKey(int32_t direction, Steinberg::char16 key, Steinberg::int16 keyCode,
                                  Steinberg::int16 modifiers);
    bool resizable() const;

    // vst3_editor_window.cpp
    void openCoreInterface();
    void sendEditorRequest(qvcore::EditorRequestRecord& record);

    Steinberg::IPtr<VST3Plugin> component_;  // outlives the child window and the core's one
    Steinberg::ViewRect sizeRect_;
    void* parentWindow_ = nullptr;
    // Destroyed by removed; a host that releases the view without removing it must not leave a
    // window behind that still sends its messages to a view that is gone.
    EditorWindow childWindow_;
    uint8_t interfaceOpen_ = 0;
    uint8_t forwardEvents_ = 0;
    float contentScale_ = 1.0f;
    Steinberg::IPtr<Steinberg::IPlugFrame> hostFrame_;
    std::string windowClassName_;  // of the window made by the last attach
};
