// The one entry of demo_synth.dll.
#include "demo_synth.h"
#include "demo_product.h"
#include "synth_description.h"

using namespace qvcore;

// Hands each request on unchanged, with DemoSynth as the core and DescribeSynth as its
// description, and returns the dispatcher's answer.
extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kDemoProduct<DemoSynth, DescribeSynth>, magic, opcode, arg, instance, data);
}
