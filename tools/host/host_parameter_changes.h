#pragma once
// The host's parameter changes for one processing block: one queue per parameter, points in
// sample-offset order.
#include <utility>
#include <vector>

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace HostTool {

class HostParameterValueQueue : public Steinberg::Vst::IParamValueQueue {
public:
    explicit HostParameterValueQueue(Steinberg::Vst::ParamID id) : id_(id) { FUNKNOWN_CTOR }
    virtual ~HostParameterValueQueue() { FUNKNOWN_DTOR }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // A point at an offset already present replaces that point's value.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    DECLARE_FUNKNOWN_METHODS

private:
    Steinberg::Vst::ParamID id_;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points_;
};

class HostParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    HostParameterChanges() { FUNKNOWN_CTOR }
    virtual ~HostParameterChanges() { FUNKNOWN_DTOR }

    void clear() { queues_.clear(); }
    // Adds a point to the parameter's queue, making the queue when it is the first.
    void addChange(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<Steinberg::IPtr<HostParameterValueQueue>> queues_;
};

}  // namespace HostTool
