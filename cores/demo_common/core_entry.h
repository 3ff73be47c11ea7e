#pragma once
// The body of a demo core's PluginCoreCallback: describing the product, opening and closing
// instances, and handing every other request to the instance it names.
#include <cstdint>
#include <memory>

#include "demo_core.h"
#include "qvcore/core_description.h"

struct DemoProduct {
    // Fills the description the core gives for every plug-in format code.
    void (*describe)(CoreDescription& description);
    std::unique_ptr<DemoCore> (*open)(const OpenInstanceRecord& record);
};

int32_t HandleCoreRequest(const DemoProduct& product, int32_t magic, int32_t opcode, uint32_t arg, void* instance,
                          void* data);
