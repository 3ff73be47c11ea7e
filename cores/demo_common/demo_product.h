#pragma once
// A demo core's product for the kit's dispatcher: one description for every plug-in format, and
// instances of Core.
#include <memory>

#include "qvcore/kit/core_dispatch.h"

template <typename Core, void (*Describe)(qvcore::CoreDescription&)>
inline constexpr qvcore::CoreProduct kDemoProduct{
    [](qvcore::PluginFormat, const qvcore::DescribeRequest&, qvcore::CoreDescription& description) {
        Describe(description);
        return true;
    },
    [](const qvcore::OpenInstanceRecord& record) -> std::unique_ptr<qvcore::CoreInstance> {
        return std::make_unique<Core>(record);
    },
};
