// The one entry of demo_effect.dll.
#include "core_entry.h"
#include "demo_effect.h"
#include "effect_description.h"

namespace {

const DemoProduct kEffect{
    DescribeEffect,
    [](const OpenInstanceRecord& record) -> std::unique_ptr<DemoCore> { return std::make_unique<DemoEffect>(record); },
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return HandleCoreRequest(kEffect, magic, opcode, arg, instance, data);
}
