/*
 * Checks a hook's raw requests and routes them to a demo core. Describing, opening and closing are
 * done here, and other requests need an instance and go to its handle(). The instance belongs to
 * the caller from opening, when its pointer is released into the handle, until the close request
 * deletes it.
 */
#include "core_entry.h"

#include <cstring>

namespace {

constexpr int32_t kHighestFormatCode = static_cast<int32_t>(PluginFormat::Unknown);

int32_t describe(const DemoProduct& product, DescribeRequest* request)
{
    if (request == nullptr || request->description == nullptr || request->formatCode < 0 ||
        request->formatCode > kHighestFormatCode)
        return 1;
    // Fields the product does not fill in read as zero.
    std::memset(request->description, 0, sizeof(CoreDescription));
    product.describe(*request->description);
    return 0;
}

int32_t openInstance(const DemoProduct& product, OpenInstanceRecord* record)
{
    if (record == nullptr || record->instanceHandle == nullptr)
        return 1;
    *record->instanceHandle = product.open(*record).release();
    return 0;
}

}  // namespace

int32_t HandleCoreRequest(const DemoProduct& product, int32_t magic, int32_t opcode, uint32_t arg, void* instance,
                          void* data)
{
    if (magic != kHookMagic)
        return 1;
    const auto request = static_cast<CoreOpcode>(opcode);
    switch (request) {
    case CoreOpcode::Describe:
        return describe(product, static_cast<DescribeRequest*>(data));
    case CoreOpcode::OpenInstance:
        return openInstance(product, static_cast<OpenInstanceRecord*>(data));
    case CoreOpcode::CloseInstance:
        // Comes before the null check below: deleting a null pointer does nothing, so closing
        // without an instance answers 0.
        delete static_cast<DemoCore*>(instance);
        return 0;
    default:
        break;
    }
    if (instance == nullptr)
        return 1;
    return static_cast<DemoCore*>(instance)->handle(request, arg, data);
}
