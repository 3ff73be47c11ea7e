#pragma once
// Scheduled MIDI messages as a VST 3 plug-in takes them: notes and polyphonic pressure as events;
// controllers, channel pressure and pitch bend as changes of the parameter that the controller's
// MIDI mapping assigns to them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "event_schedule.h"
#include "host_event_list.h"
#include "host_parameter_changes.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace HostTool {

class MidiRouter {
public:
    using Warning = std::function<void(const std::string&)>;
    // controller may be null: then no controller message reaches the plug-in (each warned once).
    MidiRouter(Steinberg::Vst::IEditController* controller, Warning warn);

    void route(const std::vector<ScheduledMessage>& messages, int64_t blockStart, HostEventList& events,
               HostParameterChanges& changes);

private:
    std::optional<Steinberg::Vst::ParamID> mappedParameter(int channel, Steinberg::Vst::CtrlNumber controller);

    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> mapping_;
    Warning warn_;
    std::map<std::pair<int, Steinberg::Vst::CtrlNumber>, std::optional<Steinberg::Vst::ParamID>> mapped_;
};

}  // namespace HostTool
