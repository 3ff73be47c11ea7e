/*
 * Implements the creators and reference counting of TestComponent: both creators record their
 * context, and an object deletes itself when its last reference is released.
 */
#include "test_component.h"

using namespace Steinberg;

std::atomic<int> TestComponent::alive{0};
void* TestComponent::lastContext = nullptr;

FUnknown* TestComponent::create(void* context)
{
    lastContext = context;
    return static_cast<IPluginBase*>(new TestComponent);
}

FUnknown* TestComponent::createNothing(void* context)
{
    lastContext = context;
    return nullptr;
}

tresult PLUGIN_API TestComponent::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown_iid) || FUnknownPrivate::iidEqual(iid, IPluginBase_iid)) {
        addRef();
        *obj = static_cast<IPluginBase*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API TestComponent::release()
{
    // The count is kept in a local because refCount no longer exists after the delete.
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}
