#pragma once
// One instance of a module's audio component, initialized the way a host does it: with its edit
// controller (a separate class or the component itself), the two connected, the controller given
// the component's state. Everything is terminated and released in reverse order at the end.
#include <memory>
#include <string>
#include <vector>

#include "parsed.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace HostTool {

class PluginInstance {
public:
    // The first class of category "Audio Module Class".
    static Parsed<std::unique_ptr<PluginInstance>> Create(Steinberg::IPluginFactory* factory);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const std::string& name() const { return name_; }
    Steinberg::Vst::IComponent* component() const { return component_; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processor_; }
    // Null when the plug-in has no edit controller.
    Steinberg::Vst::IEditController* controller() const { return controller_; }

    Parsed<std::vector<uint8_t>> saveState() const;
    // Gives the component the bytes; the controller then gets the component's state.
    std::string loadState(const std::vector<uint8_t>& bytes) const;

private:
    PluginInstance() = default;
    std::string attachController(Steinberg::IPluginFactory* factory);
    void syncControllerState() const;

    std::string name_;
    Steinberg::IPtr<Steinberg::FUnknown> hostContext_;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler_;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller_;
    bool componentInitialized_ = false;
    bool controllerInitialized_ = false;  // a separate controller object that this instance initialized
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection_;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection_;
};

std::string ResultText(Steinberg::tresult result);

}  // namespace HostTool
