#include "util/host_identity.h"

#include "probe_runner.h"

#include <gtest/gtest.h>

namespace {

struct ProbeCase {
    std::wstring program;
    std::string executableName;
    std::string display;
    std::string version;
    std::string description;
};

// gtest finds this overload by argument-dependent lookup and shows the executable name in place of
// the raw bytes of the case.
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.executableName; }

class HostIdentityTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(HostIdentityTest, ReadsTheHostExecutablesVersionResource)
{
    const ProbeCase& c = GetParam();
    std::map<std::string, std::string> answers = RunProbe(c.program);
    // Stops here because operator[] on an empty map yields empty strings, which would even match
    // the empty version and description expected of some probes.
    ASSERT_FALSE(answers.empty()) << "probe did not run";
    EXPECT_EQ(answers["name"], c.executableName);
    EXPECT_EQ(answers["display"], c.display);
    EXPECT_EQ(answers["version"], c.version);
    EXPECT_EQ(answers["description"], c.description);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostIdentityTest,
    testing::Values(
        // "10, 2, 0, 7" in the strings wins over the fixed 1.2.3.4.
        ProbeCase{L"util_text_probe_described.exe", "util_text_probe_described.exe", "Probe Studio Deluxe",
                  "10.2.0.7", "Probe Studio Deluxe"},
        // No strings to use: fixed numbers, file name as display name.
        ProbeCase{L"util_text_probe_fixed_only.exe", "util_text_probe_fixed_only.exe",
                  "util_text_probe_fixed_only.exe", "3.40.500.6000", ""},
        // The first translation's empty text is passed over; a dotted version stays as it is.
        ProbeCase{L"util_text_probe_two_languages.exe", "util_text_probe_two_languages.exe", "Zweite Sprache",
                  "10.2.0.7", "Zweite Sprache"},
        ProbeCase{L"util_text_probe_none.exe", "util_text_probe_none.exe", "util_text_probe_none.exe", "", ""}));

TEST(HostIdentity, ThisTestProgramIsTheHost)
{
    EXPECT_EQ(Util::HostExecutableName(), "util_tests.exe");
    EXPECT_EQ(Util::HostDisplayName(), "util_tests.exe");
    EXPECT_EQ(Util::HostVersionString("FileDescription"), "");
    EXPECT_EQ(Util::HostFileVersion(), "");
    EXPECT_FALSE(Util::HostFixedFileVersion().has_value());
}

}  // namespace
