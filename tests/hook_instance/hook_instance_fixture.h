#pragma once
// The test core, loaded for the whole program and described once, as a host would meet it.
#include <gtest/gtest.h>

#include <vector>

#include "test_core_client.h"

// Requests the core received since the journal was last cleared, in order.
std::vector<TestCoreCall> RequestsToCore();
const TestCoreControl& Core();

class HookInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

inline constexpr char kCoreConfig[] = "edition=test";
inline constexpr char kShortName[] = "Hook Instance Tests";
inline constexpr uint32_t kStateLayoutId = 0x51564C59;
inline constexpr uint32_t kStateLayoutVersion = 3;
