#include "vst3/live_objects.h"

#include <map>
#include <mutex>
#include <utility>

#include "util/mutex.h"

namespace {

struct Registry {
    Util::Mutex lock;
    std::map<std::pair<LiveObjectKind, const void*>, Steinberg::FUnknown*> objects;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterLiveObject(LiveObjectKind kind, const void* address, Steinberg::FUnknown* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<Util::Mutex> guard(registry.lock);
    registry.objects[{kind, address}] = object;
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
    std::lock_guard<Util::Mutex> guard(registry.lock);
    const auto found =
        registry.objects.find({kind, reinterpret_cast<const void*>(static_cast<intptr_t>(address))});
    if (found == registry.objects.end())
        return nullptr;
    return Steinberg::IPtr<Steinberg::FUnknown>(found->second);
}
