/*
 * Hands the host a reference-counted ARA main factory whose description is copied once from the
 * core into static storage. The source functions must be set first; after that, each request
 * checks the core's description, and the first valid one fills the block that later requests
 * share.
 */
#include "entry/ara_factory.h"

#include <array>

#include "util/once.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// The array is the first member, so the alignment of the struct is also that of the pointer handed
// out.
struct alignas(16) AraFactoryBlock
{
    std::array<uint8_t, kAraFactoryDescriptionSize> bytes{};
};

// A function-local static is built on first use, so setting the source does not depend on the
// order of static initialisation.
AraDescriptionSource& Source()
{
    static AraDescriptionSource source;
    return source;
}

}  // namespace

void SetAraDescriptionSource(AraDescriptionSource source) { Source() = std::move(source); }

const void* SharedAraFactoryDescription()
{
    static Util::OnceFlag filled;
    static AraFactoryBlock block;
    static std::shared_ptr<const void> coreKeptLoaded;

    // With no source set, the answer is null and nothing is latched, so a later call can still
    // succeed.
    const AraDescriptionSource& source = Source();
    if (!source.describe)
        return nullptr;
    // The description holds pointers into the core: it is taken while the reference that will
    // keep the core loaded is already held, so that both refer to one and the same mapping.
    std::shared_ptr<const void> core = source.retainCore ? source.retainCore() : nullptr;
    const CachedCoreDescription entry = source.describe();
    if (!entry.isValid() || !entry.description.offersAra())
        return nullptr;
    // Later calls skip this, drop their own core reference on return and get the same address.
    Util::CallOnce(filled, [&] {
        coreKeptLoaded = std::move(core);
        block.bytes = entry.description.araFactoryDescription();
    });
    return block.bytes.data();
}

// The count starts at 1, and that reference belongs to the caller.
FUnknown* ARAFactory::createInstance(void* /*context*/) { return new ARAFactory; }

tresult PLUGIN_API ARAFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, ARA::IMainFactory_iid) || FUnknownPrivate::iidEqual(iid, FUnknown_iid)) {
        addRef();
        *obj = static_cast<ARA::IMainFactory*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API ARAFactory::addRef() { return ++refCount; }

uint32 PLUGIN_API ARAFactory::release()
{
    // Kept in a local because the object may be gone by the return.
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

// Exceptions from describing the core end here as null instead of crossing into the host.
const void* PLUGIN_API ARAFactory::getFactory()
try {
    return SharedAraFactoryDescription();
} catch (...) {
    return nullptr;
}
