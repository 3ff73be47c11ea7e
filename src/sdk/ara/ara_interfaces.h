#pragma once
// The ARA interfaces a VST 3 module presents to an ARA host: the main factory class and the
// component's entry points. Only the slots the module answers are declared; the ARA records
// behind the pointers belong to the core and are passed through untouched.
#include "pluginterfaces/base/funknown.h"

namespace ARA {

// The host's document controller, opaque to the module.
using ARADocumentControllerRef = void*;
// Bit set of the roles of a plug-in instance in an ARA document.
using ARAPlugInInstanceRoleFlags = Steinberg::int32;

class IMainFactory : public Steinberg::FUnknown
{
public:
    // The core's ARA factory description, or null when ARA is not offered.
    virtual const void* PLUGIN_API getFactory() = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IMainFactory, 0xDB2A1669, 0xFAFD42A5, 0xA82F864F, 0x7B6872EA)

class IPlugInEntryPoint : public Steinberg::FUnknown
{
public:
    virtual const void* PLUGIN_API getFactory() = 0;
    // Returns the plug-in extension instance bound to the document controller, or null.
    virtual const void* PLUGIN_API bindToDocumentController(ARADocumentControllerRef documentControllerRef) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IPlugInEntryPoint, 0x12814E54, 0xA1CE4076, 0x82B96813, 0x16950BD6)

class IPlugInEntryPoint2 : public Steinberg::FUnknown
{
public:
    virtual const void* PLUGIN_API bindToDocumentControllerWithRoles(ARADocumentControllerRef documentControllerRef,
                                                                     ARAPlugInInstanceRoleFlags knownRoles,
                                                                     ARAPlugInInstanceRoleFlags assignedRoles) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IPlugInEntryPoint2, 0xCD9A5913, 0xC9EB46D7, 0x96CA53AD, 0xD1DB89F5)

}  // namespace ARA
