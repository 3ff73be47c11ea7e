#pragma once
// The host's component handler: the plug-in's edits and restart requests are
// accepted; an offline tool has no automation to record and nothing to restart.
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace HostTool {

class ComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    ComponentHandler() { FUNKNOWN_CTOR }
    virtual ~ComponentHandler() { FUNKNOWN_DTOR }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    DECLARE_FUNKNOWN_METHODS
};

}  // namespace HostTool
