#pragma once
// A demo core's product for the kit's dispatcher: one description for every plug-in format, and
// instances of Core.
#include <memory>

#include "qvcore/kit/core_dispatch.h"

template <typename Core, void (*Describe)(CoreDescription&)>
inline constexpr CoreProduct kDemoProduct{
    [](PluginFormat, const DescribeRequest&, CoreDescription& description) {
        Describe(description);
        return true;
    },
    [](const OpenInstanceRecord& record) -> std::unique_ptr<CoreInstance> { return std::make_unique<Core>(record); },
};
