#pragma once
// The SDK's host application with a real reference count, so that a test can see whether the
// component keeps and gives back its reference to the host context.
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>

namespace EffectTest {

class CountingHost : public Steinberg::Vst::HostApplication
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::uint32 referenceCount() const { return references; }

private:
    std::atomic<Steinberg::uint32> references{1};
};

}  // namespace EffectTest
