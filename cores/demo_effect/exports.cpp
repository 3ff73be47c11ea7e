// The one entry of demo_effect.dll.
#include "demo_effect.h"
#include "demo_product.h"
#include "effect_description.h"

using namespace qvcore;

// Passes the arguments on unchanged, adding the product built from DemoEffect and DescribeEffect.
// C linkage keeps the exported name free of C++ mangling.
extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kDemoProduct<DemoEffect, DescribeEffect>, magic, opcode, arg, instance, data);
}
