#pragma once
// Interfaces of the maker's own hosts, offered by the edit controller: a debug transport that
// carries opaque data to the core, and the presets request.
#include "pluginterfaces/base/funknown.h"

namespace PluginHooks {

class IQvDebugTransport : public Steinberg::FUnknown
{
public:
    // Each returns 0 when the core took the data, 1 otherwise.
    virtual Steinberg::int32 PLUGIN_API sendData(const void* data, Steinberg::uint64 size) = 0;
    virtual Steinberg::int32 PLUGIN_API sendBuffer(void* buffer, Steinberg::int32 size) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IQvDebugTransport, 0xDC6120A3, 0xAAEC441B, 0xA3D3C70D, 0xCCD30490)

class IQvoPresets : public Steinberg::FUnknown
{
public:
    // Returns 0 when the core handled the request, 1 otherwise.
    virtual Steinberg::int32 PLUGIN_API presetRequest(Steinberg::int64 value, Steinberg::int32 number, bool flag) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IQvoPresets, 0x9070DD80, 0x43524631, 0x8FBACFC9, 0xE1C28206)

}  // namespace PluginHooks
