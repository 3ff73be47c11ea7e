// The module as a host scans it: loaded with LoadLibraryW, asked for its factory, its classes
// enumerated. The core is the scriptable test core; each test primes its own copy of the module.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "primed_module.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "sdk/ara/ara_interfaces.h"
#include "support/message_box_watcher.h"
#include "test_core_client.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

using Bytes = std::array<uint8_t, 16>;

// A product with all three classes: component, separate controller and ARA factory. Tests that
// need fewer classes start from this record and clear the flags.
CoreDescription ScannedDescription()
{
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::PluginName, "Tone Shaper");
    description.setText(DescriptionField::VersionText, "1.2.3");
    description.setUint32(DescriptionField::ClassCode, 0x01020304);
    description.setText(DescriptionField::IdentifierName, "ABC");
    description.setUint32(DescriptionField::SubcategoryMask, 0x88);
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::OffersAra, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    return description;
}

// TUID is a plain array, which would compare by address; std::array compares by content and
// GoogleTest can print it.
Bytes CidOf(const TUID cid)
{
    Bytes bytes;
    std::memcpy(bytes.data(), cid, bytes.size());
    return bytes;
}

// Keeps only the Describe requests sent to the core, in journal order. The number of entries shows
// whether the module answered from its cached description or asked again.
std::vector<TestCoreCall> DescribeCalls(const TestCoreClient& core)
{
    std::vector<TestCoreCall> calls;
    for (const TestCoreCall& call : core.journal())
        if (call.direction == TestCoreDirection::ToCore && call.opcode == static_cast<int32_t>(CoreOpcode::Describe))
            calls.push_back(call);
    return calls;
}

class FactoryHost : public ::testing::Test {
protected:
    // Sets the description every test starts from. A test that needs another one replaces it
    // before it first asks the module for a factory, since later changes no longer reach the
    // module.
    void SetUp() override
    {
        ASSERT_TRUE(core.loaded());
        const CoreDescription description = ScannedDescription();
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    }

    TestCoreClient core;
    // Records the message boxes the module raises, so a test can check their caption and text or
    // that there were none.
    MessageBoxWatcher boxes;
};

TEST_F(FactoryHost, ListsTheClassesDerivedFromTheCoreDescription)
{
    PrimedModule module(L"host_scan", TestCoreProduct("CoreConfig: cfg-text |FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quorvel Test");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    // A product primed without contacts names none.
    EXPECT_STREQ(info.url, "");
    EXPECT_STREQ(info.email, "");

    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    ASSERT_EQ(factory->countClasses(), 3);
    struct Expected {
        const char* category;
        const char* name;
        Bytes cid;
    };
    const Expected expected[] = {
        {"Audio Module Class", "Tone Shaper", {0x01, 0x54, 0x53, 0x56, 0x03, 0x02, 0x41, 0x04, 0x42, 0x43}},
        {"Component Controller Class", "Tone Shaper Controller",
         {0x01, 0x45, 0x53, 0x56, 0x03, 0x02, 0x41, 0x04, 0x42, 0x43}},
        {"ARA Main Factory Class", "Tone Shaper ARAFactory",
         {0x01, 0x41, 0x53, 0x56, 0x03, 0x02, 0x41, 0x04, 0x42, 0x43}},
    };
    for (int32 i = 0; i < 3; ++i) {
        PClassInfo2 classInfo;
        ASSERT_EQ(factory2->getClassInfo2(i, &classInfo), kResultOk);
        EXPECT_STREQ(classInfo.category, expected[i].category);
        EXPECT_STREQ(classInfo.name, expected[i].name);
        EXPECT_EQ(CidOf(classInfo.cid), expected[i].cid) << classInfo.name;
        EXPECT_EQ(classInfo.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(classInfo.subCategories, "Fx|Dynamics|Mastering");
        EXPECT_STREQ(classInfo.vendor, "");
        EXPECT_STREQ(classInfo.version, "1.2.3");
        EXPECT_STREQ(classInfo.sdkVersion, "VST 3.7.8");
    }

    // The describe request crossed the boundary once, byte for byte.
    const std::vector<TestCoreCall> describes = DescribeCalls(core);
    ASSERT_EQ(describes.size(), 1u);
    EXPECT_EQ(describes[0].magic, 1100);
    EXPECT_EQ(describes[0].arg, 1u);
    EXPECT_EQ(describes[0].instance, nullptr);
    DescribeRequest expectedRequest{};
    std::strcpy(expectedRequest.coreConfig, "cfg-text");
    std::strcpy(expectedRequest.shortName, "Demo");
    expectedRequest.formatCode = 11;
    ASSERT_EQ(describes[0].recordSize, sizeof(DescribeRequest));
    EXPECT_EQ(std::memcmp(describes[0].record, &expectedRequest, offsetof(DescribeRequest, description)), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    factory->release();
}

TEST_F(FactoryHost, ReportsTheContactsOfTheProductsResources)
{
    std::vector<PrimedResource> resources = TestCoreProduct("FixedChannelConfig:stereo");
    resources.push_back({L"QVHOOK", L"URL", TextResourceBytes("https://tone.example/shaper")});
    resources.push_back({L"QVHOOK", L"EMAIL", TextResourceBytes("help@tone.example")});
    PrimedModule module(L"host_contacts", resources);
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.url, "https://tone.example/shaper");
    EXPECT_STREQ(info.email, "mailto:help@tone.example");
    EXPECT_TRUE(boxes.boxes().empty());
    factory->release();
}

// Follows the reference count of one shared factory: the first call makes it 1, the second returns
// the same object and makes it 2, and the two releases take it to 1 and 0. The next call must then
// build a usable factory again.
TEST_F(FactoryHost, KeepsOneFactoryWhileHeldAndBuildsANewOneAfterRelease)
{
    PrimedModule module(L"host_reuse", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* first = module.getPluginFactory();
    ASSERT_NE(first, nullptr);
    IPluginFactory* second = module.getPluginFactory();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->release(), 1u);  // the first reference still holds it
    EXPECT_EQ(first->release(), 0u);

    // The address is not compared with the old one, since the allocator may hand out the same
    // memory again. The class count shows that the new factory is complete.
    IPluginFactory* rebuilt = module.getPluginFactory();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->countClasses(), 3);
    EXPECT_EQ(rebuilt->release(), 0u);
    // Every factory came from the one cached description.
    EXPECT_EQ(DescribeCalls(core).size(), 1u);
}

// Clearing both flags leaves the component as the only class, at index 0.
TEST_F(FactoryHost, ListsOnlyTheComponentWithoutControllerAndAra)
{
    CoreDescription description = ScannedDescription();
    description.setInt32(DescriptionField::SeparateController, 0);
    description.setInt32(DescriptionField::OffersAra, 0);
    description.setInt32(DescriptionField::Instrument, 1);
    // Replaces the description from SetUp; the module has not been loaded yet, so it only ever
    // sees this one.
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    PrimedModule module(L"host_single", TestCoreProduct(""));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->countClasses(), 1);
    FUnknownPtr<IPluginFactory2> factory2(factory);
    PClassInfo2 classInfo;
    ASSERT_EQ(factory2->getClassInfo2(0, &classInfo), kResultOk);
    // The subcategory mask is still the one from the base description, but an instrument is listed
    // as Instrument alone, without the effect categories.
    EXPECT_STREQ(classInfo.subCategories, "Instrument");

    // The component names no controller class: hosts would try to create one the factory lacks.
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(classInfo.cid, Vst::IComponent::iid, &object), kResultOk);
    IPtr<Vst::IComponent> component = owned(static_cast<Vst::IComponent*>(object));
    TUID controllerClass{};
    EXPECT_EQ(component->getControllerClassId(controllerClass), kResultFalse);
    // The component has to go before the factory and the module, because its release runs code
    // inside the module.
    component = nullptr;
    factory->release();
}

// A refusal is remembered like a description: once the core has declined, the module gives no
// factory for as long as it stays loaded.
TEST_F(FactoryHost, RefusedDescriptionGivesNoFactoryAndIsNotAskedAgain)
{
    // A null description makes the test core refuse the request.
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), nullptr);
    PrimedModule module(L"host_refused", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    EXPECT_EQ(module.getPluginFactory(), nullptr);
    const CoreDescription description = ScannedDescription();
    // The core would answer now. The second call still returns null and the journal still holds
    // one request, so the result came from the remembered refusal.
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    EXPECT_EQ(module.getPluginFactory(), nullptr);
    EXPECT_EQ(DescribeCalls(core).size(), 1u);
}

// The value a:b holds a second colon, which the hook config does not allow. Parsing fails before
// the core is described, and the user sees the whole offending entry in the message.
TEST_F(FactoryHost, MalformedCoreConfigMeansTheCoreIsNeverAsked)
{
    PrimedModule module(L"host_badconfig", TestCoreProduct("CoreConfig:a:b"));
    ASSERT_TRUE(module.loaded()) << module.error();
    EXPECT_EQ(module.getPluginFactory(), nullptr);
    EXPECT_TRUE(DescribeCalls(core).empty());
    const std::vector<CapturedBox> shown = boxes.boxes();
    // Fatal, because the checks below index the first box.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Fatal Error");
    EXPECT_EQ(shown[0].text, "Invalid hook config string CoreConfig:a:b");
}

TEST_F(FactoryHost, UnprimedModuleWithoutRegistryValueTellsTheUserAndGivesNoFactory)
{
    // With an empty resource list the copy carries no core path, no short name and no hook config.
    PrimedModule module(L"host_unprimed", {});
    ASSERT_TRUE(module.loaded()) << module.error();
    EXPECT_EQ(module.getPluginFactory(), nullptr);
    const std::vector<CapturedBox> shown = boxes.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Fatal Error");
    // Only the text up to the opening of the hexadecimal code is compared, so the code itself may
    // vary.
    EXPECT_EQ(shown[0].text.rfind("One of the files this plug-in needs cannot be found, please reinstall or contact "
                                  "technical support for assistance [0x",
                                  0),
              0u)
        << shown[0].text;
    EXPECT_TRUE(DescribeCalls(core).empty());
}

// The ARA block comes from a description requested under another format than the one that lists
// the classes. The test therefore scripts both: SetUp the Vst3 one, this body the Unknown one.
TEST_F(FactoryHost, AraFactoryHandsOutTheCoreAraDescription)
{
    CoreDescription araDescription{};
    araDescription.setInt32(DescriptionField::OffersAra, 1);
    // The pattern starts 1, 8, 15 and wraps at a byte: i = 36 gives 253 and i = 37 gives 260,
    // stored as 4. Neighbouring bytes differ, so a block copied from a shifted offset does not
    // match.
    for (uint32_t i = 0; i < kAraFactoryDescriptionSize; ++i)
        araDescription.bytes[DescriptionField::AraFactoryDescription + i] = static_cast<uint8_t>(i * 7 + 1);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Unknown), &araDescription);
    PrimedModule module(L"host_ara", TestCoreProduct(""));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    PClassInfo araClass;
    // The ARA class is third, after the component and the controller.
    ASSERT_EQ(factory->getClassInfo(2, &araClass), kResultOk);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(araClass.cid, ARA::IMainFactory::iid, &object), kResultOk);
    auto* mainFactory = static_cast<ARA::IMainFactory*>(object);
    const void* block = mainFactory->getFactory();
    ASSERT_NE(block, nullptr);
    // The block must lie on a 16-byte boundary, which a plain copy into a byte buffer would not
    // guarantee.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(std::memcmp(block, araDescription.bytes + DescriptionField::AraFactoryDescription,
                          kAraFactoryDescriptionSize),
              0);
    // Repeated calls return the same block rather than a fresh copy, so a host may compare or keep
    // the pointer while it holds the object.
    EXPECT_EQ(mainFactory->getFactory(), block);
    // Zero shows that the two getFactory calls added no reference to the object.
    EXPECT_EQ(mainFactory->release(), 0u);
    factory->release();
}

TEST_F(FactoryHost, CreatesAComponentThatAHostCanInitialize)
{
    PrimedModule module(L"host_component", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    PClassInfo componentClass;
    ASSERT_EQ(factory->getClassInfo(0, &componentClass), kResultOk);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(componentClass.cid, Vst::IComponent::iid, &object), kResultOk);
    IPtr<Vst::IComponent> component = owned(static_cast<Vst::IComponent*>(object));
    IPtr<Vst::HostApplication> host = owned(new Vst::HostApplication);
    ASSERT_EQ(component->initialize(host), kResultOk);
    // The fixed stereo configuration gives one audio bus on each side.
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    TUID controllerClass;
    EXPECT_EQ(component->getControllerClassId(controllerClass), kResultOk);
    PClassInfo controllerInfo;
    ASSERT_EQ(factory->getClassInfo(1, &controllerInfo), kResultOk);
    // The id the component names must be that of a class the factory really lists, here the one at
    // index 1; otherwise a host could not create the controller.
    EXPECT_EQ(CidOf(controllerClass), CidOf(controllerInfo.cid));
    EXPECT_TRUE(FUnknownPtr<Vst::IAudioProcessor>(component));
    EXPECT_EQ(component->terminate(), kResultOk);
    // Dropping the last reference closes the core instance, so the counts are read only after this
    // line.
    component = nullptr;

    // The core opened one instance and closed it when the component went.
    EXPECT_EQ(core.control().callCount(CoreOpcode::OpenInstance), 1);
    EXPECT_EQ(core.control().callCount(CoreOpcode::Initialize), 1);
    EXPECT_EQ(core.control().callCount(CoreOpcode::CloseInstance), 1);
    factory->release();
}

}  // namespace
