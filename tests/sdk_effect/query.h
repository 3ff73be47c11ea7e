#pragma once
// Reaches an interface the way a host does: through queryInterface on what it holds.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/smartpointer.h"

namespace EffectTest {

template <class Interface>
Steinberg::IPtr<Interface> Query(Steinberg::FUnknown* object)
{
    void* found = nullptr;
    if (object->queryInterface(Interface::iid, &found) != Steinberg::kResultOk)
        return nullptr;
    return Steinberg::owned(static_cast<Interface*>(found));
}

}  // namespace EffectTest
