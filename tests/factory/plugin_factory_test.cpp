/*
 * Exercises CPluginFactory through the interfaces a host uses. The fixture registers two classes,
 * one whose creator makes a TestComponent and one whose creator returns null, and holds the
 * factory by a raw pointer with the reference it was made with. factory3 gets the newest interface
 * by queryInterface, and TearDown gives the fixture's reference back and checks that no component
 * is left alive. The counter and the context marker are fixture members, so tests can see when the
 * factory is destroyed and which context reached the creator.
 */
#include "sdk/vst/plugin_factory.h"
#include "test_component.h"

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

const TUID kFirstCid = INLINE_UID(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const TUID kSecondCid = INLINE_UID(0x55555555, 0x66666666, 0x77777777, 0x88888888);
// Differs from kFirstCid only in the first group, so a lookup that compared just the later bytes
// would wrongly find a class.
const TUID kUnknownCid = INLINE_UID(0x99999999, 0x22222222, 0x33333333, 0x44444444);

// char16 is wchar_t on Windows; the expectations are written as UTF-16 literals.
std::u16string Utf16(const char16* text)
{
    std::u16string result;
    for (; *text; ++text)
        result += static_cast<char16_t>(*text);
    return result;
}

// Vendor and version hold a two-byte and a three-byte UTF-8 character, which gives the wide class
// info something to convert.
PClassInfo2 ClassInfo(const TUID cid, const char* category, const char* name)
{
    return PClassInfo2(cid, PClassInfo::kManyInstances, category, name, 3, "Fx|Delay", "Vendor \xC3\xA9",
                       "1.2.3 \xE2\x82\xAC", "VST 3.7.8");
}

// The factory as a host meets it: an IPluginFactory holding the reference it was made with.
class PluginFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback captures the fixture, so the factory must be gone before the fixture is;
        // the release in TearDown sees to that.
        auto* created = new CPluginFactory(PFactoryInfo("Quorvel", "https://example.com", "mailto:a@b.c", 16),
                                           [this] { ++destroyedCalls; });
        created->registerClass(ClassInfo(kFirstCid, "Audio Module Class", "Caf\xC3\xA9 \xF0\x9F\x8E\xB9"),
                               TestComponent::create, &contextMarker);
        created->registerClass(ClassInfo(kSecondCid, "Component Controller Class", "Second"),
                               TestComponent::createNothing);
        factory = created;
    }

    void TearDown() override
    {
        // A test that gives up this reference itself sets the pointer to null, or it would be
        // released twice.
        if (factory)
            factory->release();
        EXPECT_EQ(TestComponent::alive, 0);
    }

    // queryInterface adds a reference and owned takes it over, so the count returns to its former
    // value when the result goes out of scope.
    IPtr<IPluginFactory3> factory3()
    {
        void* obj = nullptr;
        EXPECT_EQ(factory->queryInterface(IPluginFactory3::iid, &obj), kResultOk);
        return owned(static_cast<IPluginFactory3*>(obj));
    }

    IPluginFactory* factory = nullptr;
    int destroyedCalls = 0;
    int contextMarker = 0;
};

TEST_F(PluginFactoryTest, AnswersEveryFactoryInterfaceAndNoOther)
{
    for (const TUID* iid : {&FUnknown_iid, &IPluginFactory_iid, &IPluginFactory2_iid, &IPluginFactory3_iid}) {
        void* obj = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
        // The interfaces form one inheritance chain and share an address, so each query must give
        // the same pointer. That also makes the cast of obj to FUnknown below valid for all four.
        EXPECT_EQ(obj, static_cast<IPluginFactory3*>(static_cast<CPluginFactory*>(factory)));
        static_cast<FUnknown*>(obj)->release();
    }
    // Starts as a non-null address so that the null check proves the refused query wrote to it.
    void* obj = &contextMarker;
    EXPECT_EQ(factory->queryInterface(IPluginBase::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(destroyedCalls, 0);
}

TEST_F(PluginFactoryTest, ReleasingTheLastReferenceRunsTheDestructionCallbackOnce)
{
    // The factory now has two references. The first release must leave it alive, and dropping
    // extra must run the callback.
    IPtr<IPluginFactory3> extra = factory3();
    factory->release();
    factory = nullptr;
    EXPECT_EQ(destroyedCalls, 0);
    extra = nullptr;
    EXPECT_EQ(destroyedCalls, 1);
}

TEST_F(PluginFactoryTest, FactoryInfoIsTheOneGiven)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quorvel");
    EXPECT_STREQ(info.url, "https://example.com");
    EXPECT_STREQ(info.email, "mailto:a@b.c");
    // SetUp passes the plain number 16, so this also ties that number to the SDK constant.
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

TEST_F(PluginFactoryTest, ListsClassesInRegistrationOrderInAllThreeForms)
{
    IPtr<IPluginFactory3> f = factory3();
    ASSERT_EQ(f->countClasses(), 2);
    const TUID* cids[] = {&kFirstCid, &kSecondCid};
    // Reads each class in its three forms. Identifiers are compared with the registered ones,
    // while category and name are compared between the forms only.
    for (int32 i = 0; i < 2; ++i) {
        PClassInfo info;
        PClassInfo2 info2;
        PClassInfoW infoW;
        ASSERT_EQ(f->getClassInfo(i, &info), kResultOk);
        ASSERT_EQ(f->getClassInfo2(i, &info2), kResultOk);
        ASSERT_EQ(f->getClassInfoUnicode(i, &infoW), kResultOk);
        EXPECT_EQ(std::memcmp(info.cid, *cids[i], sizeof(TUID)), 0);
        EXPECT_EQ(std::memcmp(info2.cid, *cids[i], sizeof(TUID)), 0);
        EXPECT_EQ(std::memcmp(infoW.cid, *cids[i], sizeof(TUID)), 0);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, info2.category);
        EXPECT_STREQ(info.name, info2.name);
        EXPECT_STREQ(infoW.category, info2.category);
        EXPECT_EQ(infoW.cardinality, info2.cardinality);
        EXPECT_EQ(infoW.classFlags, 3u);
        EXPECT_STREQ(infoW.subCategories, "Fx|Delay");
        // The bytes C3 A9 must come out as the single unit 00E9, which shows that the text is
        // decoded as UTF-8 and not widened byte by byte.
        EXPECT_EQ(Utf16(infoW.vendor), u"Vendor \u00E9");
        EXPECT_EQ(Utf16(infoW.version), u"1.2.3 \u20AC");
        EXPECT_EQ(Utf16(infoW.sdkVersion), u"VST 3.7.8");
    }
    // The loop would pass even if all forms had the same wrong category or name, so the actual
    // texts are checked here.
    PClassInfo2 first;
    ASSERT_EQ(f->getClassInfo2(0, &first), kResultOk);
    EXPECT_STREQ(first.category, "Audio Module Class");
    PClassInfoW firstW;
    ASSERT_EQ(f->getClassInfoUnicode(0, &firstW), kResultOk);
    // A character outside the basic plane becomes a surrogate pair.
    EXPECT_EQ(Utf16(firstW.name), u"Caf\u00E9 \U0001F3B9");

    PClassInfo2 second;
    ASSERT_EQ(f->getClassInfo2(1, &second), kResultOk);
    EXPECT_STREQ(second.category, "Component Controller Class");
    EXPECT_STREQ(second.name, "Second");
}

TEST_F(PluginFactoryTest, ClassIndexOutsideTheListIsRefused)
{
    IPtr<IPluginFactory3> f = factory3();
    PClassInfo info;
    PClassInfo2 info2;
    PClassInfoW infoW;
    // The nearest values on either side of the valid indexes 0 and 1; the index is signed, so the
    // lower bound needs its own check.
    for (int32 index : {-1, 2}) {
        EXPECT_EQ(f->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_EQ(f->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_EQ(f->getClassInfoUnicode(index, &infoW), kInvalidArgument);
    }
}

TEST_F(PluginFactoryTest, CreateInstanceHandsOverOneReferenceAndKeepsNone)
{
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(kFirstCid, IPluginBase::iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(TestComponent::lastContext, &contextMarker);
    // The void pointer was stored from an IPluginBase pointer, so it is cast back to that type
    // before the downcast to TestComponent.
    auto* component = static_cast<IPluginBase*>(obj);
    // The creator hands over the object with a count of 1 and queryInterface raises it to 2, so 1
    // here means that the factory released the creator's reference.
    EXPECT_EQ(static_cast<TestComponent*>(component)->references(), 1u);
    EXPECT_EQ(TestComponent::alive, 1);
    component->release();
    EXPECT_EQ(TestComponent::alive, 0);
}

TEST_F(PluginFactoryTest, CreateInstanceFailuresLeaveNullAndNoObject)
{
    struct FailureCase
    {
        const TUID* cid;
        const TUID* iid;
        tresult expected;
    };
    const FailureCase cases[] = {
        {&kUnknownCid, &IPluginBase_iid, kNoInterface},
        // The object is made but lacks the interface: it must not leak.
        {&kFirstCid, &IPluginFactory_iid, kNoInterface},
        // The creation function fails.
        {&kSecondCid, &IPluginBase_iid, kOutOfMemory},
    };
    for (const FailureCase& c : cases) {
        // Set again for each case, because the previous call left it null.
        void* obj = &contextMarker;
        EXPECT_EQ(factory->createInstance(*c.cid, *c.iid, &obj), c.expected);
        EXPECT_EQ(obj, nullptr);
        // In the second case the object starts with a count of 1 and the refused query adds
        // nothing, so the factory's own release must bring it to 0 and delete it.
        EXPECT_EQ(TestComponent::alive, 0);
    }
}

TEST(PluginFactoryWithoutCreator, ListsTheClassButCannotCreateIt)
{
    auto* factory = new CPluginFactory(PFactoryInfo("Quorvel", "", "", 16), [] {});
    // A null creator still gives a listed class. Creating it must answer kNotImplemented, which
    // differs from the kNoInterface given for an unknown identifier.
    factory->registerClass(ClassInfo(kFirstCid, "Audio Module Class", "Listed"), nullptr);
    EXPECT_EQ(factory->countClasses(), 1);
    void* obj = &factory;
    EXPECT_EQ(factory->createInstance(kFirstCid, IPluginBase::iid, &obj), kNotImplemented);
    EXPECT_EQ(obj, nullptr);
    factory->release();
}

}  // namespace
