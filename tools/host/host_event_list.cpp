/*
 * Stores events in the order they are added and gives them back by index, refusing an index
 * outside the list.
 */
#include "host_event_list.h"

namespace HostTool {

IMPLEMENT_FUNKNOWN_METHODS(HostEventList, Steinberg::Vst::IEventList, Steinberg::Vst::IEventList::iid)

Steinberg::int32 PLUGIN_API HostEventList::getEventCount()
{
    return static_cast<Steinberg::int32>(events_.size());
}

Steinberg::tresult PLUGIN_API HostEventList::getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e)
{
    if (index < 0 || index >= getEventCount())
        return Steinberg::kInvalidArgument;
    e = events_[index];
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostEventList::addEvent(Steinberg::Vst::Event& e)
{
    // The event is copied, but memory it points to, as data events do, still belongs to the
    // sender.
    events_.push_back(e);
    return Steinberg::kResultOk;
}

}  // namespace HostTool
