// The one entry of demo_effect.dll.
#include "demo_effect.h"
#include "effect_description.h"
#include "qvcore/kit/core_dispatch.h"

namespace {

// The same description for every plug-in format.
bool Describe(PluginFormat, const DescribeRequest&, CoreDescription& description)
{
    DescribeEffect(description);
    return true;
}

const CoreProduct kEffect{
    Describe,
    [](const OpenInstanceRecord& record) -> std::unique_ptr<CoreInstance> { return std::make_unique<DemoEffect>(record); },
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kEffect, magic, opcode, arg, instance, data);
}
