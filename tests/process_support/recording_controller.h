#pragma once
// A stand-in for the edit controller: it hands the component itself as the host's component
// handler and records every call the component makes on it, or hands each to a sink instead.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/source/fobject.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/component/edit_controller_link.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/live_objects.h"

struct HandlerCall {
    enum Kind { Begin, Perform, End, Restart } kind;
    Steinberg::Vst::ParamID id;  // 0 for Restart
    double value;                // the normalized value of Perform, the flags of Restart

    bool operator==(const HandlerCall& other) const
    {
        return kind == other.kind && id == other.id && value == other.value;
    }
};

class RecordingController : public Steinberg::FObject,
                            public EditControllerLink,
                            public Steinberg::Vst::IComponentHandler {
public:
    RecordingController()
    {
        RegisterLiveObject(LiveObjectKind::Controller, this, static_cast<EditControllerLink*>(this), refCount);
    }
    ~RecordingController() override { UnregisterLiveObject(LiveObjectKind::Controller, this); }

    // Announces this controller to the component as the real controller does.
    void connectTo(VST3Plugin& component)
    {
        Steinberg::Vst::HostMessage message;
        message.setMessageID("VST_EDIT_CONTROLLER_PTR");
        message.getAttributes()->setInt("VST_EDIT_CONTROLLER_PTR", reinterpret_cast<intptr_t>(this));
        component.notify(&message);
    }

    std::vector<HandlerCall> calls() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    // From now on hands each call to sink, one at a time in the order they came, instead of keeping
    // it: a long stress makes far more calls than memory holds.
    void streamTo(std::function<void(const HandlerCall&)> sink)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        sink_ = std::move(sink);
    }
    // Runs inside each restartComponent call, on the caller's thread.
    void onRestart(std::function<void()> action) { onRestart_ = std::move(action); }

    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler() override
    {
        return Steinberg::IPtr<Steinberg::Vst::IComponentHandler>(this);
    }
    bool resizeEditor(int32_t, int32_t) override { return false; }
    void forgetComponent(const void*) override {}
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override { return record({HandlerCall::Begin, id, 0}); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        return record({HandlerCall::Perform, id, value});
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override { return record({HandlerCall::End, id, 0}); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if (onRestart_)
            onRestart_();
        return record({HandlerCall::Restart, 0, static_cast<double>(flags)});
    }

    OBJ_METHODS(RecordingController, Steinberg::FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(EditControllerLink)
        DEF_INTERFACE(Steinberg::Vst::IComponentHandler)
    END_DEFINE_INTERFACES(Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)

private:
    Steinberg::tresult record(const HandlerCall& call)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (sink_)
            sink_(call);
        else
            calls_.push_back(call);
        return Steinberg::kResultOk;
    }

    mutable std::mutex mutex_;
    std::vector<HandlerCall> calls_;
    std::function<void(const HandlerCall&)> sink_;
    std::function<void()> onRestart_;
};
