#include "entry/ara_factory.h"
#include "sdk/nks/nks_interfaces.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace qvcore;

using namespace Steinberg;

namespace {

IPtr<ARA::IMainFactory> NewAraFactory()
{
    return owned(static_cast<ARA::IMainFactory*>(ARAFactory::createInstance(nullptr)));
}

TEST(AraInterfaces, IdentifiersHaveTheirRegistryForms)
{
    struct IdCase
    {
        const FUID& iid;
        const char* registry;
    };
    const IdCase cases[] = {
        {ARA::IMainFactory::iid, "{DB2A1669-FAFD-42A5-A82F-864F7B6872EA}"},
        {ARA::IPlugInEntryPoint::iid, "{12814E54-A1CE-4076-82B9-681316950BD6}"},
        {ARA::IPlugInEntryPoint2::iid, "{CD9A5913-C9EB-46D7-96CA-53ADD1DB89F5}"},
        {nks::INKS1Plugin::iid, "{4E93AF45-A490-4C68-BF41-B535443028AE}"},
    };
    for (const IdCase& c : cases) {
        char text[40] = {};
        c.iid.toRegistryString(text);
        EXPECT_STREQ(text, c.registry);
    }
}

TEST(AraFactory, CountsReferencesAndAnswersItsInterfacesOnly)
{
    ARA::IMainFactory* factory = static_cast<ARA::IMainFactory*>(ARAFactory::createInstance(nullptr));
    EXPECT_EQ(factory->addRef(), 2u);
    for (const TUID* iid : {&ARA::IMainFactory_iid, &FUnknown_iid}) {
        void* obj = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
        EXPECT_EQ(obj, factory);
        EXPECT_EQ(factory->release(), 2u);
    }
    for (const TUID* iid : {&IPluginFactory_iid, &ARA::IPlugInEntryPoint_iid}) {
        void* obj = factory;
        EXPECT_EQ(factory->queryInterface(*iid, &obj), kNoInterface);
        EXPECT_EQ(obj, nullptr);
    }
    EXPECT_EQ(factory->release(), 1u);
    EXPECT_EQ(factory->release(), 0u);
}

// A described core; the ARA factory description is a byte pattern starting at fill.
CachedCoreDescription Offer(bool offersAra, uint8_t fill)
{
    CachedCoreDescription entry{};
    entry.valid = 1;
    entry.description.setInt32(DescriptionField::OffersAra, offersAra ? 1 : 0);
    for (uint32_t i = 0; i < kAraFactoryDescriptionSize; ++i)
        entry.description.bytes[DescriptionField::AraFactoryDescription + i] = static_cast<uint8_t>(fill + i);
    return entry;
}

// A core that lands at a new address whenever it is loaded after a time without users, as a
// core that cannot be mapped at the same address twice does. Its ARA factory description points
// into the mapping it was taken from: its first byte is that mapping's number. Described as the
// description cache describes, holding the core only for the request.
class RemappedCore {
public:
    std::shared_ptr<const void> retain()
    {
        if (std::shared_ptr<int> loaded = current_.lock())
            return loaded;
        auto fresh = std::make_shared<int>(++loads_);
        current_ = fresh;
        return fresh;
    }
    CachedCoreDescription describe()
    {
        const std::shared_ptr<const void> held = retain();
        CachedCoreDescription entry = answer;
        entry.description.bytes[DescriptionField::AraFactoryDescription] = static_cast<uint8_t>(*current_.lock());
        return entry;
    }
    // The number of the mapping now loaded; 0 when the core is not loaded.
    int loadedMapping() const
    {
        const std::shared_ptr<int> loaded = current_.lock();
        return loaded ? *loaded : 0;
    }

    CachedCoreDescription answer{};

private:
    std::weak_ptr<int> current_;
    int loads_ = 0;
};

// The description block is process-wide and filled once, so its whole life is one test.
TEST(AraFactory, GetFactoryCopiesTheFirstOfferOnceAndKeepsItsCoreLoaded)
{
    IPtr<ARA::IMainFactory> factory = NewAraFactory();

    SetAraDescriptionSource({});
    EXPECT_EQ(factory->getFactory(), nullptr);

    RemappedCore core;
    SetAraDescriptionSource({[&] { return core.describe(); }, [&] { return core.retain(); }});

    // Not described at all, described as offering ARA but marked failed, not offering ARA: the
    // core is not kept.
    EXPECT_EQ(factory->getFactory(), nullptr);
    core.answer = Offer(true, 1);
    core.answer.valid = 0;
    EXPECT_EQ(factory->getFactory(), nullptr);
    core.answer = Offer(false, 1);
    EXPECT_EQ(factory->getFactory(), nullptr);
    EXPECT_EQ(core.loadedMapping(), 0);

    core.answer = Offer(true, 7);
    const auto* block = static_cast<const uint8_t*>(factory->getFactory());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    const std::array<uint8_t, kAraFactoryDescriptionSize> offered = core.answer.description.araFactoryDescription();
    EXPECT_EQ(std::memcmp(block + 1, offered.data() + 1, offered.size() - 1), 0);
    // The pointers handed out point into the core that stays loaded, not into an earlier mapping.
    ASSERT_NE(core.loadedMapping(), 0);
    EXPECT_EQ(block[0], core.loadedMapping());

    // Later successes, from any ARA factory object, hand out the same block unchanged.
    const std::vector<uint8_t> first(block, block + kAraFactoryDescriptionSize);
    const int kept = core.loadedMapping();
    core.answer = Offer(true, 99);
    IPtr<ARA::IMainFactory> other = NewAraFactory();
    EXPECT_EQ(other->getFactory(), block);
    EXPECT_EQ(std::memcmp(block, first.data(), first.size()), 0);
    EXPECT_EQ(SharedAraFactoryDescription(), block);
    EXPECT_EQ(core.loadedMapping(), kept);

    // A core that stops offering ARA answers null again.
    core.answer = Offer(false, 0);
    EXPECT_EQ(factory->getFactory(), nullptr);
    SetAraDescriptionSource({});
}

}  // namespace
