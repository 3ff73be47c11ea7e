#include "entry/ara_factory.h"
#include "entry/class_id.h"
#include "entry/class_ids.h"
#include "entry/plugin_factory_builder.h"
#include "test_component.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace qvcore;

using namespace Steinberg;

namespace {

// The identifier tests depend on the class code 0x01020304 and the name "ABC" set here, and the
// mask 0x88 is what gives "Fx|Dynamics|Mastering".
CoreDescription Description(bool separateController, bool offersAra)
{
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Audio");
    description.setText(DescriptionField::PluginName, "Verb One");
    description.setText(DescriptionField::VersionText, "2.1.0");
    description.setInt32(DescriptionField::OffersAra, offersAra ? 1 : 0);
    description.setInt32(DescriptionField::SeparateController, separateController ? 1 : 0);
    description.setUint32(DescriptionField::ClassCode, 0x01020304);
    description.setUint32(DescriptionField::SubcategoryMask, 0x88);
    description.setText(DescriptionField::IdentifierName, "ABC");
    return description;
}

const ClassCreators kCreators{TestComponent::create, TestComponent::create};

// Builds a factory and hands it over as a host holds it.
IPtr<IPluginFactory3> Build(const CoreDescription& description, int* destroyed = nullptr,
                            const VendorContacts& contacts = {})
{
    CPluginFactory* built = BuildPluginFactory(description, contacts, kCreators, [destroyed] {
        if (destroyed)
            ++*destroyed;
    });
    return owned(static_cast<IPluginFactory3*>(built));
}

std::vector<PClassInfo2> Classes(IPluginFactory3& factory)
{
    std::vector<PClassInfo2> classes(static_cast<size_t>(factory.countClasses()));
    // A function that returns a value cannot use ASSERT, so a failed read is recorded and the loop
    // goes on.
    for (size_t i = 0; i < classes.size(); ++i)
        EXPECT_EQ(factory.getClassInfo2(static_cast<int32>(i), &classes[i]), kResultOk);
    return classes;
}

// A TUID parameter decays to a pointer, so the length is written out; sizeof would give the size
// of the pointer.
bool SameId(const TUID cid, const ClassIdBytes& bytes) { return std::memcmp(cid, bytes.data(), 16) == 0; }

struct ContactsCase {
    const char* what;
    VendorContacts contacts;
    const char* url;
    const char* email;
};

TEST(PluginFactoryBuilder, FactoryInfoNamesTheVendorWithTheProductsContacts)
{
    CoreDescription description = Description(false, false);
    // 64 bytes, the last character across the cut.
    description.setText(DescriptionField::VendorName, std::string(62, 'v') + "\xC3\xA9");
    const ContactsCase cases[] = {
        {"none given", {}, "", ""},
        {"both given", {"https://verb.example/one", "help@verb.example"}, "https://verb.example/one",
         "mailto:help@verb.example"},
        {"a mailto: address", {"", "mailto:help@verb.example"}, "", "mailto:help@verb.example"},
    };
    for (const ContactsCase& item : cases) {
        SCOPED_TRACE(item.what);
        IPtr<IPluginFactory3> factory = Build(description, nullptr, item.contacts);
        PFactoryInfo info;
        ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
        EXPECT_EQ(std::string(info.vendor), std::string(62, 'v'));
        EXPECT_STREQ(info.url, item.url);
        EXPECT_STREQ(info.email, item.email);
        EXPECT_EQ(info.flags, 16);
    }
}

struct ClassListCase
{
    bool separateController;
    bool offersAra;
    std::vector<std::string> categories;
};

// Covers the four combinations of the two flags. A class that is not asked for leaves no gap: with
// ARA but no separate controller, the ARA factory moves up to index 1.
TEST(PluginFactoryBuilder, RegistersComponentThenControllerThenAraFactoryAsTheCoreAsks)
{
    const ClassListCase cases[] = {
        {false, false, {"Audio Module Class"}},
        {true, false, {"Audio Module Class", "Component Controller Class"}},
        {false, true, {"Audio Module Class", "ARA Main Factory Class"}},
        {true, true, {"Audio Module Class", "Component Controller Class", "ARA Main Factory Class"}},
    };
    for (const ClassListCase& c : cases) {
        IPtr<IPluginFactory3> factory = Build(Description(c.separateController, c.offersAra));
        std::vector<std::string> categories;
        for (const PClassInfo2& info : Classes(*factory))
            categories.push_back(info.category);
        EXPECT_EQ(categories, c.categories) << c.separateController << c.offersAra;
    }
}

TEST(PluginFactoryBuilder, ClassInfoFieldsAndStoredIdentifiers)
{
    IPtr<IPluginFactory3> factory = Build(Description(true, true));
    const std::vector<PClassInfo2> classes = Classes(*factory);
    ASSERT_EQ(classes.size(), 3u);

    // The three identifiers differ only in their prefix; class code and name are shared, so a
    // mix-up between classes shows up here.
    const ClassIdBytes ids[] = {DeriveClassId(0x565354, 0x01020304, "ABC"), DeriveClassId(0x565345, 0x01020304, "ABC"),
                                DeriveClassId(0x565341, 0x01020304, "ABC")};
    const char* names[] = {"Verb One", "Verb One Controller", "Verb One ARAFactory"};
    for (size_t i = 0; i < classes.size(); ++i) {
        const PClassInfo2& info = classes[i];
        EXPECT_TRUE(SameId(info.cid, ids[i])) << i;
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ(info.name, names[i]);
        EXPECT_EQ(info.classFlags, 0u);
        EXPECT_STREQ(info.subCategories, "Fx|Dynamics|Mastering");
        // The class entries carry no vendor, although the description has one; that name appears
        // in the factory info instead.
        EXPECT_STREQ(info.vendor, "");
        EXPECT_STREQ(info.version, "2.1.0");
        EXPECT_STREQ(info.sdkVersion, "VST 3.7.8");
    }
    // These functions take no argument and must give the identifiers of the description built
    // above, so the build has to come first.
    EXPECT_TRUE(SameId(ProcessorClassId().toTUID(), ids[0]));
    EXPECT_TRUE(SameId(ControllerClassId().toTUID(), ids[1]));
    EXPECT_TRUE(SameId(AraFactoryClassId().toTUID(), ids[2]));
}

TEST(PluginFactoryBuilder, InstrumentFlagGivesInstrumentForEveryClass)
{
    CoreDescription description = Description(true, true);
    description.setInt32(DescriptionField::Instrument, 1);
    // With the low 16 bits all set, any category taken from the mask would show up in the text;
    // the flag alone must decide.
    description.setUint32(DescriptionField::SubcategoryMask, 0xFFFF);
    IPtr<IPluginFactory3> factory = Build(description);
    for (const PClassInfo2& info : Classes(*factory))
        EXPECT_STREQ(info.subCategories, "Instrument") << info.category;
}

TEST(PluginFactoryBuilder, LongNamesAreCutAt63BytesNeverInsideACharacter)
{
    const std::string euro = "\xE2\x82\xAC";
    struct NameCase
    {
        std::string pluginName;
        std::string component;
        std::string controller;
    };
    // The suffix " Controller" is added before the cut. 60 letters leave room for " Co", and 58
    // letters plus the three-byte euro leave room for " C". With 61 letters the euro would end at
    // byte 64 and is dropped, and no part of the suffix may move up into the two free bytes.
    const NameCase cases[] = {
        {std::string(60, 'n'), std::string(60, 'n'), std::string(60, 'n') + " Co"},
        {std::string(58, 'n') + euro, std::string(58, 'n') + euro, std::string(58, 'n') + euro + " C"},
        {std::string(61, 'n') + euro, std::string(61, 'n'), std::string(61, 'n')},
        {std::string(62, 'n') + euro, std::string(62, 'n'), std::string(62, 'n')},
    };
    for (const NameCase& c : cases) {
        CoreDescription description = Description(true, false);
        description.setText(DescriptionField::PluginName, c.pluginName);
        IPtr<IPluginFactory3> factory = Build(description);
        const std::vector<PClassInfo2> classes = Classes(*factory);
        ASSERT_EQ(classes.size(), 2u);
        EXPECT_EQ(std::string(classes[0].name), c.component);
        EXPECT_EQ(std::string(classes[1].name), c.controller);
    }
}

TEST(PluginFactoryBuilder, CreatesTheCallersClassesAndItsOwnAraFactory)
{
    IPtr<IPluginFactory3> factory = Build(Description(true, true));
    const std::vector<PClassInfo2> classes = Classes(*factory);
    ASSERT_EQ(classes.size(), 3u);
    // The first two classes come from kCreators, so both objects are TestComponents and count in
    // alive.
    for (size_t i = 0; i < 2; ++i) {
        void* obj = nullptr;
        ASSERT_EQ(factory->createInstance(classes[i].cid, IPluginBase::iid, &obj), kResultOk);
        static_cast<IPluginBase*>(obj)->release();
    }
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(classes[2].cid, ARA::IMainFactory::iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // Zero left after one release shows that the caller held the only reference to the ARA object.
    EXPECT_EQ(static_cast<ARA::IMainFactory*>(obj)->release(), 0u);
    EXPECT_EQ(TestComponent::alive, 0);
}

TEST(PluginFactoryBuilder, ReleasingTheHostsReferenceRunsTheDestructionCallback)
{
    // Declared before the factory so that it is destroyed after it and the callback has a live
    // counter to write to.
    int destroyed = 0;
    IPtr<IPluginFactory3> factory = Build(Description(true, true), &destroyed);
    EXPECT_EQ(destroyed, 0);
    factory = nullptr;
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
