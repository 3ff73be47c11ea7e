/*
 * Declares a reusable, reference-counted event container behind the SDK's event list interface.
 */
#pragma once
// The host's list of events for one processing block.
#include <vector>

#include "pluginterfaces/vst/ivstevents.h"

namespace HostTool {

class HostEventList : public Steinberg::Vst::IEventList {
public:
    // The reference count starts at 1, which belongs to whoever created the object.
    HostEventList() { FUNKNOWN_CTOR }
    virtual ~HostEventList() { FUNKNOWN_DTOR }

    // Has to be called between blocks, since added events pile up until then.
    void clear() { events_.clear(); }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<Steinberg::Vst::Event> events_;
};

}  // namespace HostTool
