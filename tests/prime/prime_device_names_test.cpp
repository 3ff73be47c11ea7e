// qvprime refuses to write its module or bundle to a Windows device name, which would take the
// bytes and leave no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prime_options.h"

namespace {

TEST(QvprimeDeviceNames, AnOutputOrBundleNamedAfterADeviceIsRefused)
{
    const struct {
        std::vector<std::string> output;  // the option and its value
        const char* error;                // nullptr: accepted
    } cases[] = {
        {{"--out", "aux.vst3"}, "--out 'aux.vst3' names the Windows device AUX"},
        {{"--out", "C:\\plugins\\Com1.vst3"}, "names the Windows device COM1"},
        {{"--bundle", "build/CON.vst3"}, "--bundle 'build/CON.vst3' names the Windows device CON"},
        {{"--bundle", "build/Aux Gain.vst3"}, nullptr},
        {{"--out", "auxiliary.vst3"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output[1]);
        std::vector<std::string> arguments{"--module", "QvHook.vst3", "--short-name", "P", c.output[0], c.output[1]};
        if (c.output[0] == "--bundle")
            arguments.insert(arguments.end(), {"--core", "core.dll"});
        const ParsedArguments parsed = ParsePrimeArguments(arguments);
        if (!c.error) {
            EXPECT_TRUE(parsed.options) << parsed.error;
            continue;
        }
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

}  // namespace
