#pragma once
// The object of the ARA main factory class, and the ARA factory description it hands out (the
// component's ARA entry point hands out the same one).
#include "qvcore/core_description.h"
#include "sdk/ara/ara_interfaces.h"

#include <atomic>
#include <functional>
#include <memory>

struct AraDescriptionSource
{
    // A copy of the description cache's entry for plug-in format code 12, the one that carries
    // the ARA factory description.
    std::function<qvcore::CachedCoreDescription()> describe;
    // A new reference to the core handle.
    std::function<std::shared_ptr<const void>()> retainCore;
};

// Set once by the module before any ARA request can arrive.
void SetAraDescriptionSource(AraDescriptionSource source);

// The core's ARA factory description in a process-wide, 16-byte-aligned block, or null when the
// core cannot be described or does not offer ARA. The first success fills the block and keeps
// the core loaded until the process ends, because the host keeps pointers into the core.
const void* SharedAraFactoryDescription();

class ARAFactory : public ARA::IMainFactory
{
public:
    // Creation function of the ARA main factory class; the context is not used.
    static Steinberg::FUnknown* createInstance(void* context);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;
    const void* PLUGIN_API getFactory() override;

    virtual ~ARAFactory() = default;

private:
    ARAFactory() = default;

    std::atomic<Steinberg::uint32> refCount{1};
};
