/*
 * Checks the component when its description refuses NKS and does not offer ARA: requests answer 0
 * and leave the buffer alone, and the ARA interfaces can be queried but give null. The core is
 * described once for the suite, and each test gets its own component with a cleared journal.
 */
#include <cstdint>
#include <vector>

#include "component_support/component_harness.h"

using namespace qvcore;

namespace {

// An effect that refuses NKS requests and does not offer ARA.
class ComponentExtensionsRefused : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setInt32(DescriptionField::NksMode, 2);
        description.setInt32(DescriptionField::OffersAra, 0);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        Core().clearJournal();
    }

    Steinberg::IPtr<VST3Plugin> component_;
};

TEST_F(ComponentExtensionsRefused, EveryNksRequestAnswersZeroWithoutWriting)
{
    const uint32_t classes[] = {0x4E69, 0x4E49, 0x6E69};
    const uint32_t properties[] = {12, 13, 32};
    nks::INKS1Plugin* nks = component_;
    for (uint32_t requestClass : classes)
        for (uint32_t property : properties) {
            // A fresh buffer for each code keeps a write by one request from showing up as a
            // failure of the next.
            std::vector<uint8_t> data(9, 0xEE);
            const int32_t code = static_cast<int32_t>((requestClass << 16) | property);
            EXPECT_EQ(nks->nksRequest(code, 8, data.data()), 0) << std::hex << code;
            EXPECT_EQ(data, std::vector<uint8_t>(9, 0xEE)) << std::hex << code;
        }
}

TEST_F(ComponentExtensionsRefused, WithoutAraTheEntryPointsAreThereButOfferNothing)
{
    // The interfaces are queried from FUnknown, as a host would do it, instead of by converting
    // the class pointer, which would succeed without asking the component. The cast names
    // IAudioProcessor to choose one path to FUnknown.
    Steinberg::FUnknown* unknown = static_cast<Steinberg::Vst::IAudioProcessor*>(component_.get());
    Steinberg::FUnknownPtr<ARA::IPlugInEntryPoint> entry(unknown);
    Steinberg::FUnknownPtr<ARA::IPlugInEntryPoint2> entry2(unknown);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry2);
    EXPECT_EQ(entry->getFactory(), nullptr);
    int documentController = 0;
    EXPECT_EQ(entry2->bindToDocumentControllerWithRoles(&documentController, 1, 1), nullptr);
    EXPECT_EQ(Core().callCount(CoreOpcode::BindDocumentController), 0);
}

}  // namespace
