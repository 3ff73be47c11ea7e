#pragma once
// Builds the module's class factory from the core's description of itself.
#include "sdk/vst/plugin_factory.h"

#include <cstdint>
#include <functional>
#include <string>

// What the factory is built from: the fields of the core's format-11 description.
struct FactoryFields
{
    std::string vendor;
    std::string pluginName;
    std::string version;
    bool offersAra = false;
    bool separateController = false;
    bool instrument = false;
    uint32_t classCode = 0;
    uint32_t subcategoryMask = 0;
    std::string identifierName;
};

// Creation functions of the classes the factory does not own.
struct ClassCreators
{
    Steinberg::CreateInstanceFunc component = nullptr;
    Steinberg::CreateInstanceFunc controller = nullptr;
};

// Derives and stores the class identifiers and registers the component, then the controller if
// the core asks for one, then the ARA main factory if the core offers ARA. The factory holds
// one reference, owned by the caller; onDestroyed runs when the last one is released.
Steinberg::CPluginFactory* BuildPluginFactory(const FactoryFields& fields, const ClassCreators& creators,
                                              std::function<void()> onDestroyed);
