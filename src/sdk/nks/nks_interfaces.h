#pragma once
// Native Instruments' NKS interface, which NKS hosts look for on the audio component.
#include "pluginterfaces/base/funknown.h"

namespace nks {

class INKS1Plugin : public Steinberg::FUnknown
{
public:
    // The high 16 bits of code select the request class, the low 16 bits the property; data
    // holds size bytes. Returns 1 if the request was handled, 0 if not.
    virtual Steinberg::int32 PLUGIN_API nksRequest(Steinberg::int32 code, Steinberg::uint64 size, void* data) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKS1Plugin, 0x4E93AF45, 0xA4904C68, 0xBF41B535, 0x443028AE)

}  // namespace nks
