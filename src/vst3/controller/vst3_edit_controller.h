#pragma once
// The edit controller: owns no parameters of its own and answers every parameter question from
// the audio component of the same instance, which announces itself in a connection message.
// Also the editor views' registry for the core's resize requests, and the host-side extension
// interfaces (MIDI mapping, channel context, the maker's own hosts).
#include <cstdint>
#include <list>
#include <mutex>

#include "pluginterfaces/vst/ivstchannelcontextinfo.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "sdk/plugin_hooks/plugin_hooks_interfaces.h"
#include "util/recursive_mutex.h"
#include "vst3/component/edit_controller_link.h"

class VST3Plugin;
class VST3Editor;

class VST3EditController : public Steinberg::Vst::EditControllerEx1,
                           public Steinberg::Vst::IMidiMapping,
                           public PluginHooks::IQvDebugTransport,
                           public PluginHooks::IQvoPresets,
                           public Steinberg::Vst::ChannelContext::IInfoListener,
                           public EditControllerLink {
public:
    VST3EditController();
    ~VST3EditController() override;

    // Creation function of the controller class; the context is not used.
    static Steinberg::FUnknown* createInstance(void* context);

    // ---- lifetime, handlers and the editor list (vst3_edit_controller.cpp). initialize is the
    // SDK's: it only stores the host context; the component is the one that contacts the core.
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) SMTG_OVERRIDE;
    void editorDestroyed(Steinberg::Vst::EditorView* view) SMTG_OVERRIDE;
    void editorAttached(Steinberg::Vst::EditorView* view) SMTG_OVERRIDE;
    void editorRemoved(Steinberg::Vst::EditorView* view) SMTG_OVERRIDE;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler() override;
    // The base reads its unit list unchecked and would throw into the host for every index.
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) SMTG_OVERRIDE;
    bool resizeEditor(int32_t width, int32_t height) override;
    void forgetComponent(const void* component) override;

    // ---- parameters and the view (vst3_edit_controller_parameters.cpp)
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 index,
                                                   Steinberg::Vst::ParameterInfo& info) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 text) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* text,
                                                        Steinberg::Vst::ParamValue& valueNormalized) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue value) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue value) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) SMTG_OVERRIDE;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) SMTG_OVERRIDE;

    // ---- the connection with the component (vst3_edit_controller_connection.cpp)
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

    // ---- host extensions (vst3_edit_controller_extensions.cpp)
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setChannelContextInfos(Steinberg::Vst::IAttributeList* list) SMTG_OVERRIDE;
    Steinberg::int32 PLUGIN_API sendData(const void* data, Steinberg::uint64 size) SMTG_OVERRIDE;
    Steinberg::int32 PLUGIN_API sendBuffer(void* buffer, Steinberg::int32 size) SMTG_OVERRIDE;
    Steinberg::int32 PLUGIN_API presetRequest(Steinberg::int64 value, Steinberg::int32 number, bool flag) SMTG_OVERRIDE;

    // ---- COM plumbing: every interface pointer acts on the one object
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return EditControllerEx1::addRef(); }
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE { return EditControllerEx1::release(); }

private:
    // The component with a reference added, taken under the lock; null before it announced
    // itself. Callers work with it after the lock is let go.
    Steinberg::IPtr<VST3Plugin> component() const;
    // Stores the component (or none) under the lock; the one it replaces is released after.
    void replaceComponent(Steinberg::IPtr<VST3Plugin> component);

    // Guards the component pointer, both component handlers and the editor list. Never held
    // while the component's parameters, the core or the host's handler are called.
    mutable Util::RecursiveMutex lock_;
    // The attached views; not owned.
    std::list<VST3Editor*> editors_;
    Steinberg::IPtr<VST3Plugin> component_;
};
