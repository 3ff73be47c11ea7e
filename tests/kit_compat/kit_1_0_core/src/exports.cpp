// The one export of a core: every request of the module arrives here.
#include "description.h"
#include "qvcore/kit/core_dispatch.h"
#include "tremolo.h"

namespace {

const CoreProduct kProduct{
    [](PluginFormat, const DescribeRequest&, CoreDescription& description) {
        DescribeProduct(description);
        return true;
    },
    [](const OpenInstanceRecord& open) -> std::unique_ptr<CoreInstance> { return std::make_unique<Tremolo>(open); },
};

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    return DispatchCoreRequest(kProduct, magic, opcode, arg, instance, data);
}
