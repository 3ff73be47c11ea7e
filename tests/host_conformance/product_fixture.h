#pragma once
// A test run on one product: the test core scripted with its parameters, the product loaded as a
// host loads it, and no message box left standing (a host must never see one here).
#include <gtest/gtest.h>

#include <memory>

#include "conformance_products.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/message_box_watcher.h"

namespace Conformance {

class ProductTest : public ::testing::TestWithParam<Product> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.loaded());
        const std::vector<qvcore::ParameterDescription> parameters = TestCoreParameters();
        core.control().setParameters(parameters.data(), static_cast<int32_t>(parameters.size()));
        loaded = std::make_unique<LoadedProduct>(GetParam(), core);
        ASSERT_TRUE(loaded->loaded()) << loaded->error();
    }
    void TearDown() override
    {
        loaded.reset();
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    }

    TestCoreClient core;
    MessageBoxWatcher boxes;
    Steinberg::Vst::HostApplication host;
    std::unique_ptr<LoadedProduct> loaded;
};

}  // namespace Conformance
