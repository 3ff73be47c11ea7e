/*
 * Checks how the component answers NKS requests and ARA entry point calls when its description
 * offers both. NKS answers and the ARA factory come from the description, so those tests expect no
 * request to the core, while a document controller binding does go to it. The suite describes the
 * core once; each test then makes its own component and clears the core's journal, so the calls
 * counted are the test's own. The binding tests script the core's answer, the record bytes it
 * returns and a callback during the request.
 */
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "entry/ara_factory.h"
#include "hook/description_cache.h"
#include "qvcore/extension_records.h"
#include "qvcore/hook_callback_records.h"
#include "process_support/recording_controller.h"

using namespace qvcore;

namespace {

using Bytes = std::vector<uint8_t>;

// An effect answering NKS requests and offering ARA, with a recognisable ARA factory description.
CoreDescription AnsweringDescription()
{
    CoreDescription description = BaseDescription();
    description.setInt32(DescriptionField::NksMode, 1);
    description.setInt32(DescriptionField::OffersAra, 1);
    // Neighbouring bytes differ (0x30, 0x31, 0x32 and so on), so a description copied from a
    // shifted offset fails the memcmp in the factory test.
    for (uint32_t i = 0; i < kAraFactoryDescriptionSize; ++i)
        description.bytes[DescriptionField::AraFactoryDescription + i] = static_cast<uint8_t>(0x30 + i);
    return description;
}

class ComponentExtensions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DescribeCoreOnce(AnsweringDescription());
        // The module connects this when the host asks for its factory; here the test does.
        SetAraDescriptionSource({[] {
                                     CachedCoreDescription entry{};
                                     entry.valid = 1;
                                     entry.description = AnsweringDescription();
                                     return entry;
                                 },
                                 {}});
    }
    void SetUp() override
    {
        // The journal is cleared after the component is made, because the tests expect it to be
        // empty or to hold an exact number of bindings. The answer 0 is the one that lets a
        // binding succeed.
        component_ = MakeComponent();
        Core().setAnswer(CoreOpcode::BindDocumentController, 0);
        Core().clearJournal();
    }

    Steinberg::IPtr<VST3Plugin> component_;
};

// Packs the class into the upper 16 bits and the property into the lower: class 0x4E69 with
// property 12 gives 0x4E69000C.
constexpr int32_t Code(uint32_t requestClass, uint32_t property)
{
    return static_cast<int32_t>((requestClass << 16) | property);
}

struct NksCase {
    std::string name;
    int32_t code;
    uint64_t size;
    bool withData;
    int32_t answer;
    Bytes written;  // the start of the data buffer after the request
};

constexpr uint8_t kUntouched = 0xEE;

// Pads the expected bytes to the nine of the test's buffer with the untouched marker. Written({0,
// 0, 0, 0}) therefore also demands that bytes 4 to 8 still hold 0xEE, which catches an answer that
// writes too much.
Bytes Written(std::initializer_list<uint8_t> head)
{
    Bytes bytes(head);
    bytes.resize(9, kUntouched);
    return bytes;
}

// The three classes differ in more than their data. Without a buffer, Ni32 still answers 1 but
// NI32 answers 0; ni32 answers 1 only with a buffer and size 8 in these cases, and writes nothing
// even then. Property 33 and class 0x4E6A stand for codes outside the table, which answer 0.
std::vector<NksCase> NksCases()
{
    const Bytes untouched = Written({});
    return {
        {"Ni12", Code(0x4E69, 12), 9, true, 1, Written({4, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"Ni13", Code(0x4E69, 13), 9, true, 1, Written({4, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"Ni32", Code(0x4E69, 32), 9, true, 1, Written({8, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"Ni12WithoutData", Code(0x4E69, 12), 9, false, 1, untouched},
        {"Ni13WithoutData", Code(0x4E69, 13), 9, false, 1, untouched},
        {"Ni32WithoutData", Code(0x4E69, 32), 9, false, 1, untouched},
        {"NI12", Code(0x4E49, 12), 4, true, 1, Written({0, 0, 0, 0})},
        {"NI13", Code(0x4E49, 13), 4, true, 1, Written({0, 0, 0, 0})},
        {"NI32", Code(0x4E49, 32), 8, true, 1, Written({1, 0, 0, 0, 0, 0, 0, 0})},
        {"NI32WithoutData", Code(0x4E49, 32), 8, false, 0, untouched},
        {"ni32Size8", Code(0x6E69, 32), 8, true, 1, untouched},
        {"ni32Size9", Code(0x6E69, 32), 9, true, 0, untouched},
        {"ni32WithoutData", Code(0x6E69, 32), 8, false, 0, untouched},
        {"Ni33", Code(0x4E69, 33), 9, true, 0, untouched},
        {"NI33", Code(0x4E49, 33), 9, true, 0, untouched},
        {"ni33", Code(0x6E69, 33), 8, true, 0, untouched},
        {"OtherClass32", Code(0x4E6A, 32), 9, true, 0, untouched},
    };
}

class ComponentNks : public ComponentExtensions, public ::testing::WithParamInterface<NksCase> {};

TEST_P(ComponentNks, AnswersFromTheTableWithoutTheCore)
{
    // The buffer has nine bytes whatever size the request states, so a write past a stated size of
    // 4 or 8 lands in bytes that are compared.
    Bytes data(9, kUntouched);
    nks::INKS1Plugin* nks = component_;
    EXPECT_EQ(nks->nksRequest(GetParam().code, GetParam().size, GetParam().withData ? data.data() : nullptr),
              GetParam().answer);
    EXPECT_EQ(data, GetParam().written);
    EXPECT_TRUE(RequestsToCore().empty());
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Mode1, ComponentNks, ::testing::ValuesIn(NksCases()),
                         [](const ::testing::TestParamInfo<NksCase>& info) { return info.param.name; });

TEST_F(ComponentExtensions, GetFactoryHandsOutTheModulesAraFactoryDescription)
{
    ARA::IPlugInEntryPoint* entry = component_;
    const void* factory = entry->getFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, SharedAraFactoryDescription());
    EXPECT_EQ(std::memcmp(factory, AnsweringDescription().bytes + DescriptionField::AraFactoryDescription,
                          kAraFactoryDescriptionSize),
              0);
}

TEST_F(ComponentExtensions, TheOlderBindingIsNeverOffered)
{
    ARA::IPlugInEntryPoint* entry = component_;
    int documentController = 0;
    EXPECT_EQ(entry->bindToDocumentController(&documentController), nullptr);
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(ComponentExtensions, BindingPassesTheRecordAndAnswersTheCoresInstanceOnce)
{
    int extension = 0;
    // The record field holds a pointer, so the bytes to script are those of the address itself;
    // this variable gives them a place to be read from.
    const void* extensionAddress = &extension;
    Core().setRecordBytes(CoreOpcode::BindDocumentController, offsetof(BindingRecord, extension), &extensionAddress,
                          sizeof extensionAddress);
    int documentController = 0;
    ARA::IPlugInEntryPoint2* entry = component_;

    EXPECT_EQ(entry->bindToDocumentControllerWithRoles(&documentController, 7, 3), &extension);
    const std::vector<TestCoreCall> bindings = RequestsToCore(CoreOpcode::BindDocumentController);
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].arg, 1u);
    const BindingRecord sent = bindings[0].recordAs<BindingRecord>();
    // The recorded request shows the field as it was sent, still null, although the core's answer
    // fills it in.
    EXPECT_EQ(sent.extension, nullptr);
    EXPECT_EQ(sent.documentController, &documentController);
    EXPECT_EQ(sent.knownRoles, 7);
    EXPECT_EQ(sent.assignedRoles, 3);

    // After a successful binding the same call answers null, and the count staying at 1 shows that
    // the component refuses it without asking the core.
    EXPECT_EQ(entry->bindToDocumentControllerWithRoles(&documentController, 7, 3), nullptr);
    EXPECT_EQ(Core().callCount(CoreOpcode::BindDocumentController), 1);
}

TEST_F(ComponentExtensions, AFailedBindingLetsTheHostTryAgain)
{
    int extension = 0;
    const void* extensionAddress = &extension;
    Core().setRecordBytes(CoreOpcode::BindDocumentController, offsetof(BindingRecord, extension), &extensionAddress,
                          sizeof extensionAddress);
    int documentController = 0;
    ARA::IPlugInEntryPoint2* entry = component_;

    // Both attempts use the same scripted extension and differ only in the core's answer: 1 makes
    // the component return null and leaves it unbound, so the second attempt reaches the core
    // again and succeeds.
    Core().setAnswer(CoreOpcode::BindDocumentController, 1);
    EXPECT_EQ(entry->bindToDocumentControllerWithRoles(&documentController, 1, 1), nullptr);
    Core().setAnswer(CoreOpcode::BindDocumentController, 0);
    EXPECT_EQ(entry->bindToDocumentControllerWithRoles(&documentController, 1, 1), &extension);
    EXPECT_EQ(Core().callCount(CoreOpcode::BindDocumentController), 2);
}

// A binding that arrives while another is still with the core: the core's latency report during
// the first binding lets the test bind again from inside it.
TEST_F(ComponentExtensions, ABindingWhileAnotherIsWithTheCoreDoesNotReachTheCore)
{
    auto controller = Steinberg::owned(new RecordingController);
    controller->connectTo(*component_);
    int documentController = 0;
    ARA::IPlugInEntryPoint2* entry = component_;
    std::vector<const void*> overlappingAnswers;
    // Runs inside the outer binding request, when the core's change report makes the component ask
    // the controller for a restart.
    controller->onRestart([&] {
        overlappingAnswers.push_back(entry->bindToDocumentControllerWithRoles(&documentController, 1, 1));
    });
    const CoreChangedRecord latency{32};
    Core().addCallback(CoreOpcode::BindDocumentController, HookOpcode::CoreChanged, kCoreChangedLatency, &latency,
                       sizeof latency, true);

    entry->bindToDocumentControllerWithRoles(&documentController, 1, 1);
    // Exactly one null proves two things: the inner call really took place, and it was refused. An
    // empty list would mean the overlap never happened.
    EXPECT_EQ(overlappingAnswers, std::vector<const void*>{nullptr});
    EXPECT_EQ(Core().callCount(CoreOpcode::BindDocumentController), 1);
}

}  // namespace
