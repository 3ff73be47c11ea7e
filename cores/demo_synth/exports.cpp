// The one entry of demo_synth.dll.
#include "core_entry.h"
#include "demo_synth.h"
#include "synth_description.h"

namespace {

const DemoProduct kSynth{
    DescribeSynth,
    [](const OpenInstanceRecord& record) -> std::unique_ptr<DemoCore> { return std::make_unique<DemoSynth>(record); },
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return HandleCoreRequest(kSynth, magic, opcode, arg, instance, data);
}
