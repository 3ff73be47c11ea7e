#pragma once
// The object of the ARA main factory class, and the ARA factory description it hands out (the
// component's ARA entry point hands out the same one).
#include "sdk/ara/ara_interfaces.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

// What the ARA factory reads of the core's format-12 description.
struct AraDescription
{
    bool offersAra = false;
    std::array<std::byte, 128> factory{};  // the core's ARA factory description
};

struct AraDescriptionSource
{
    // Empty when the core cannot be loaded or described.
    std::function<std::optional<AraDescription>()> describe;
    // A new reference to the core handle.
    std::function<std::shared_ptr<void>()> retainCore;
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
