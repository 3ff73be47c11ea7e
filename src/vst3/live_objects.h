#pragma once
// The module's live components and controllers. Connection messages carry raw addresses from a
// peer; an address is used only when it names a live object of this module of the expected
// kind, and then only through the interface registered for it, never by casting the address.
#include <cstdint>

#include "pluginterfaces/base/funknown.h"

enum class LiveObjectKind { Component, Controller };

// address is what the object sends in its connection message; object is how it is reached, and
// refCount the object's own reference count, which must outlive the registration.
void RegisterLiveObject(LiveObjectKind kind, const void* address, Steinberg::FUnknown* object,
                        Steinberg::int32& refCount);
void UnregisterLiveObject(LiveObjectKind kind, const void* address);

// The object registered at address, as the very pointer it was registered with, with a reference
// added; null when no live object of that kind is there. An object whose last reference is gone
// is being destroyed even while it is still registered, and is not handed out.
Steinberg::IPtr<Steinberg::FUnknown> AcquireLiveObject(LiveObjectKind kind, int64_t address);
