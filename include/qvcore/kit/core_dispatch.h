#pragma once
// The body of a core's PluginCoreCallback: describing the product, opening and closing
// instances, and handing every other request to the CoreInstance it names.
//
//   extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode,
//                                                                uint32_t arg, void* instance, void* data)
//   {
//       return qvcore::DispatchCoreRequest(kProduct, magic, opcode, arg, instance, data);
//   }
#include <cstdint>
#include <cstring>
#include <memory>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/global_names_switch.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/core_instance.h"

namespace qvcore {

struct CoreProduct {
    // Fills the zeroed description for a plug-in format code (VST3, VST for the editor's window
    // class, Unknown for the ARA factory); false leaves that format without a description. Called
    // under the hook's description lock, before any instance exists.
    bool (*describe)(PluginFormat format, const DescribeRequest& request, CoreDescription& description);
    // A new instance for the hook that opens it; null refuses.
    std::unique_ptr<CoreInstance> (*open)(const OpenInstanceRecord& record);
};

inline int32_t DispatchCoreRequest(const CoreProduct& product, int32_t magic, int32_t opcode, uint32_t arg,
                                   void* instance, void* data)
{
    if (magic != kHookMagic)
        return 1;
    const auto request = static_cast<CoreOpcode>(opcode);
    switch (request) {
    case CoreOpcode::Describe: {
        auto* describe = static_cast<DescribeRequest*>(data);
        if (describe == nullptr || describe->description == nullptr || describe->formatCode < 0 ||
            describe->formatCode > static_cast<int32_t>(PluginFormat::Unknown))
            return 1;
        std::memset(describe->description, 0, sizeof(CoreDescription));
        return product.describe(static_cast<PluginFormat>(describe->formatCode), *describe, *describe->description) ? 0 : 1;
    }
    case CoreOpcode::OpenInstance: {
        auto* open = static_cast<OpenInstanceRecord*>(data);
        if (open == nullptr || open->instanceHandle == nullptr)
            return 1;
        *open->instanceHandle = product.open(*open).release();
        return 0;
    }
    case CoreOpcode::CloseInstance:
        delete static_cast<CoreInstance*>(instance);
        return 0;
    default:
        break;
    }
    if (instance == nullptr)
        return 1;
    return static_cast<CoreInstance*>(instance)->handle(request, arg, data);
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::CoreProduct;
using qvcore::DispatchCoreRequest;
#endif
