#pragma once
// A host's setBusArrangements request: the arrangement of every input and output bus, in order.
#include <vector>

#include "component_support/component_harness.h"
#include "qvcore/channel_count.h"
#include "pluginterfaces/vst/vsttypes.h"
#include "vst3/component/vst3_plugin.h"

namespace SetupTest {

struct ArrangementRequest {
    std::vector<Steinberg::Vst::SpeakerArrangement> inputs;
    std::vector<Steinberg::Vst::SpeakerArrangement> outputs;
};

inline Steinberg::tresult Ask(VST3Plugin& component, ArrangementRequest request)
{
    return component.setBusArrangements(request.inputs.empty() ? nullptr : request.inputs.data(),
                                        static_cast<Steinberg::int32>(request.inputs.size()),
                                        request.outputs.empty() ? nullptr : request.outputs.data(),
                                        static_cast<Steinberg::int32>(request.outputs.size()));
}

// The channel formats the component reported to the core since the journal was cleared.
inline std::vector<int32_t> ReportedChannelFormats()
{
    std::vector<int32_t> formats;
    for (const TestCoreCall& call : RequestsToCore(qvcore::CoreOpcode::SetSampleRateAndFormat))
        formats.push_back(call.recordAs<qvcore::SampleRateAndFormatRecord>().channelFormat);
    return formats;
}

}  // namespace SetupTest
