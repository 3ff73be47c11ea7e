/*
 * Keeps a module-wide table of living objects, so that an address received as a plain number
 * becomes a counted reference only while its object lives.
 */
#include "vst3/live_objects.h"

#include <map>
#include <mutex>
#include <utility>

#include "util/mutex.h"
#include "vst3/add_ref_if_alive.h"

namespace {

// The count is reached through a pointer, so an entry must be erased before its object's memory
// goes.
struct LiveObject {
    Steinberg::FUnknown* object;
    Steinberg::int32* refCount;
};

struct Registry {
    Util::Mutex lock;
    std::map<std::pair<LiveObjectKind, const void*>, LiveObject> objects;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterLiveObject(LiveObjectKind kind, const void* address, Steinberg::FUnknown* object,
                        Steinberg::int32& refCount)
{
    Registry& registry = TheRegistry();
    std::lock_guard<Util::Mutex> guard(registry.lock);
    // Registering the same kind and address again replaces the entry.
    registry.objects[{kind, address}] = LiveObject{object, &refCount};
}

void UnregisterLiveObject(LiveObjectKind kind, const void* address)
{
    Registry& registry = TheRegistry();
    std::lock_guard<Util::Mutex> guard(registry.lock);
    registry.objects.erase({kind, address});
}

Steinberg::IPtr<Steinberg::FUnknown> AcquireLiveObject(LiveObjectKind kind, int64_t address)
{
    Registry& registry = TheRegistry();
    // The lock keeps the object's memory from going while its count is looked at: the object
    // leaves the registry, under this lock, before it is freed.
    std::lock_guard<Util::Mutex> guard(registry.lock);
    // The number serves only as a lookup key and is not dereferenced, so a stale one finds
    // nothing.
    const auto found =
        registry.objects.find({kind, reinterpret_cast<const void*>(static_cast<intptr_t>(address))});
    if (found == registry.objects.end() || !AddRefIfAlive(*found->second.refCount))
        return nullptr;
    // Hands over the reference just added, without adding a second.
    return Steinberg::owned(found->second.object);
}
