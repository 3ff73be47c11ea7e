#pragma once
// Builds the module's class factory from the core's description of itself.
#include "entry/vendor_contacts.h"
#include "qvcore/core_description.h"
#include "sdk/vst/plugin_factory.h"

#include <functional>

// Creation functions of the classes the factory does not own.
struct ClassCreators
{
    Steinberg::CreateInstanceFunc component = nullptr;
    Steinberg::CreateInstanceFunc controller = nullptr;
};

// From the core's format-11 description and the product's contacts: derives and stores the class identifiers and registers
// the component, then the controller if the core asks for one, then the ARA main factory if the
// core offers ARA. The factory holds one reference, owned by the caller; onDestroyed runs when
// the last one is released.
Steinberg::CPluginFactory* BuildPluginFactory(const qvcore::CoreDescription& description, const VendorContacts& contacts,
                                              const ClassCreators& creators, std::function<void()> onDestroyed);
