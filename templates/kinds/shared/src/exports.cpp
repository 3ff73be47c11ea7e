// The one export of a core: every request of the module arrives here.
#include "description.h"
#include "product_core.h"
#include "qvcore/kit/core_dispatch.h"

using namespace qvcore;

namespace {

const CoreProduct kProduct{
    [](PluginFormat, const DescribeRequest&, CoreDescription& description) {
        DescribeProduct(description);
        return true;
    },
    OpenProductInstance,
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kProduct, magic, opcode, arg, instance, data);
}
