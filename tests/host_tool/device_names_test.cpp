// Names Windows opens as a device, whatever the extension or case, and names that only look alike.
#include <gtest/gtest.h>

#include "device_names.h"

using namespace HostTool;

TEST(DeviceNames, RefusesEveryDeviceWithAnyExtensionAndCaseAsTheLastComponent)
{
    // Only the last component counts, so "aux/out.wav" passes while "states/aux/" does not. "nul
    // .wav" is cut at its first dot and loses the space, leaving NUL. Digits must be 1 to 9: com0
    // and com10 are ordinary names.
    const struct {
        const char* path;
        const char* device;  // nullptr: a file name like any other
    } cases[] = {
        {"aux.wav", "AUX"},
        {"C:\\renders\\Aux.WAV", "AUX"},
        {"out/con", "CON"},
        {"prn.state", "PRN"},
        {"nul.tar.gz", "NUL"},
        {"com1.png", "COM1"},
        {"COM9", "COM9"},
        {"lpt5.bmp", "LPT5"},
        {"renders/nul .wav", "NUL"},
        {"states/aux/", "AUX"},
        {"C:aux.wav", "AUX"},
        {"auxiliary.wav", nullptr},
        {"aux/out.wav", nullptr},
        {"com0.wav", nullptr},
        {"com10.wav", nullptr},
        {"lpt.wav", nullptr},
        {"my-aux.wav", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::string> problem = DeviceNameProblem(c.path);
        if (!c.device) {
            // The message dereferences problem only when the check fails, and then it holds a
            // value.
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        ASSERT_TRUE(problem);
        // The space after the device name keeps COM1 from matching a longer name such as COM10.
        EXPECT_NE(problem->find(std::string("names the Windows device ") + c.device + " "), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.path), std::string::npos) << *problem;
    }
}
