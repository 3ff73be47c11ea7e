// check-core given a product's hook configuration: the core gets its CoreConfig as the module
// hands it, so the checks judge the configuration the product ships.
#include <gtest/gtest.h>

#include "check_core_run.h"
#include "support/module_primer.h"
#include "util/utf.h"

namespace {

TEST(CheckCoreHookConfig, TheCoreGetsTheCoreConfigOfTheHookConfiguration)
{
    const std::string core = Util::ToUtf8(TestProgramDirectory().c_str()) + "broken_core.dll";
    const ToolRun faulty =
        RunCheckCore({core, "--hook-config", "FixedChannelConfig:stereo|CoreConfig:fault=negative-latency"});
    EXPECT_EQ(faulty.exitCode, 1) << faulty.out;
    EXPECT_NE(faulty.out.find("FAIL latency and tail: latency -1 samples"), std::string::npos) << faulty.out;
    const ToolRun sound = RunCheckCore({core, "--hook-config", "FixedChannelConfig:stereo"});
    EXPECT_EQ(sound.exitCode, 0) << sound.out;
}

}  // namespace
