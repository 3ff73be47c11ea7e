// The one entry of demo_synth.dll.
#include "demo_synth.h"
#include "synth_description.h"
#include "qvcore/kit/core_dispatch.h"

namespace {

// The same description for every plug-in format.
bool Describe(PluginFormat, const DescribeRequest&, CoreDescription& description)
{
    DescribeSynth(description);
    return true;
}

const CoreProduct kSynth{
    Describe,
    [](const OpenInstanceRecord& record) -> std::unique_ptr<CoreInstance> { return std::make_unique<DemoSynth>(record); },
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kSynth, magic, opcode, arg, instance, data);
}
