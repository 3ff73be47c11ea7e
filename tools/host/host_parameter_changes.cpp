/*
 * Collects parameter automation as one queue per parameter id, each a sorted list of offset and
 * value pairs. The host enters through addChange, a plug-in through the SDK interfaces, and both
 * end in addParameterData and addPoint. Queues are reference-counted heap objects, so a queue
 * pointer stays valid while the list of queues grows.
 */
#include "host_parameter_changes.h"

#include <algorithm>

namespace HostTool {

using namespace Steinberg;

IMPLEMENT_FUNKNOWN_METHODS(HostParameterValueQueue, Vst::IParamValueQueue, Vst::IParamValueQueue::iid)
IMPLEMENT_FUNKNOWN_METHODS(HostParameterChanges, Vst::IParameterChanges, Vst::IParameterChanges::iid)

int32 PLUGIN_API HostParameterValueQueue::getPointCount()
{
    return static_cast<int32>(points_.size());
}

tresult PLUGIN_API HostParameterValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    sampleOffset = points_[index].first;
    value = points_[index].second;
    return kResultOk;
}

tresult PLUGIN_API HostParameterValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // With points at 0 and 64, offset 32 is inserted at index 1, while offset 64 overwrites the
    // second point. The index is taken before the insert, which invalidates the iterator.
    const auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                                     [](const auto& point, int32 offset) { return point.first < offset; });
    index = static_cast<int32>(at - points_.begin());
    if (at != points_.end() && at->first == sampleOffset)
        at->second = value;
    else
        points_.insert(at, {sampleOffset, value});
    return kResultOk;
}

void HostParameterChanges::addChange(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
    int32 index = 0;
    int32 pointIndex = 0;
    // addParameterData returns an existing or a new queue, not null, so the result can be used
    // directly.
    addParameterData(id, index)->addPoint(sampleOffset, value, pointIndex);
}

int32 PLUGIN_API HostParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues_.size());
}

Vst::IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
    // The pointer is lent without an added reference; the list keeps its own until clear().
    return index >= 0 && index < getParameterCount() ? queues_[index].get() : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    for (size_t i = 0; i < queues_.size(); ++i) {
        if (queues_[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return queues_[i];
        }
    }
    // The new queue starts with one reference, which owned() takes over.
    queues_.push_back(owned(new HostParameterValueQueue(id)));
    index = static_cast<int32>(queues_.size() - 1);
    return queues_.back();
}

}  // namespace HostTool
