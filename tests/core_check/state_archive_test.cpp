// States kept across builds of a core: one build saves them with the values they hold, a later
// build restores each and is compared value by value. The broken core stands for the later builds:
// its fields reordered or grown under the same layout version, or a new layout version that
// converts the old one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "check_core_run.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

using namespace HostTool;

namespace {

ToolRun CheckCore(const std::vector<std::string>& extra)
{
    std::vector<std::string> args{Util::ToUtf8(TestProgramDirectory().c_str()) + "broken_core.dll"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCheckCore(args);
}

std::vector<std::string> StateLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.find(" state layout-") != std::string::npos || line.find("states") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class StateArchive : public ::testing::Test {
protected:
    std::string states() const { return folder.utf8() + "kept states"; }
    ScratchFolder folder;
};

TEST_F(StateArchive, ALaterBuildThatRestoresOtherValuesFailsNamingThem)
{
    const ToolRun saved = CheckCore({"--config", "fault=none", "--save-states", states()});
    ASSERT_EQ(saved.exitCode, 0) << saved.out;
    const std::filesystem::path layout = std::filesystem::path(Util::ToUtf16(states())) / "layout-00000000-v0";
    for (const char* file : {"defaults.state", "defaults.json", "every-parameter-moved.state", "every-parameter-moved.json"})
        EXPECT_TRUE(std::filesystem::is_regular_file(layout / file)) << file;

    struct Case {
        const char* build;
        int exitCode;
        std::vector<std::string> lines;
    };
    const std::string defaults = "state layout-00000000-v0/defaults";
    const std::string moved = "state layout-00000000-v0/every-parameter-moved";
    const std::string grown = ": the payload is 12 bytes under layout version 0, the kept state's 8: raise "
                              "StateLayoutVersion and convert layout version 0 in loadRawState";
    const Case cases[] = {
        {"fault=none", 0, {"PASS " + defaults + " (2 values restored)", "PASS " + moved + " (2 values restored)"}},
        {"fault=state-fields-reordered", 1,
         {"FAIL " + defaults + ": \"Gain\" restores 1 instead of 0; \"Mode\" restores 0 instead of 1",
          "FAIL " + moved + ": \"Gain\" restores 2 instead of -42; \"Mode\" restores -42 instead of 2"}},
        {"fault=state-grown", 1,
         {"WARN " + defaults + grown, "FAIL " + defaults + ": this build refuses it (layout version 0, 8 bytes)",
          "WARN " + moved + grown, "FAIL " + moved + ": this build refuses it (layout version 0, 8 bytes)"}},
        // A new layout version that converts the old one brings the values back.
        {"fault=state-version-1", 0, {"PASS " + defaults + " (2 values restored)", "PASS " + moved + " (2 values restored)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        const ToolRun run = CheckCore({"--config", c.build, "--compare-states", states()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_EQ(StateLines(run.out), c.lines) << run.out;
    }
}

TEST_F(StateArchive, KeptStatesOfALayoutAreNeverReplacedAndANewLayoutAddsItsOwn)
{
    ASSERT_EQ(CheckCore({"--config", "fault=none", "--save-states", states()}).exitCode, 0);
    const std::filesystem::path kept =
        std::filesystem::path(Util::ToUtf16(states())) / "layout-00000000-v0" / "every-parameter-moved.state";
    const auto written = std::filesystem::last_write_time(kept);
    // A build whose fields grew saves nothing over the reference of its layout version.
    const ToolRun again = CheckCore({"--config", "fault=state-grown", "--save-states", states()});
    EXPECT_NE(again.out.find("PASS save states layout-00000000-v0 (kept already: the states of this layout stay the "
                             "reference)"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(std::filesystem::last_write_time(kept), written);
    EXPECT_EQ(std::filesystem::file_size(kept), 12u + 8u);

    const ToolRun newer = CheckCore({"--config", "fault=state-version-1", "--compare-states", states(), "--save-states", states()});
    EXPECT_EQ(newer.exitCode, 0) << newer.out;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(Util::ToUtf16(states())) / "layout-00000000-v1"));
    // A kept file the vendor damaged is named, and the other states are still compared.
    const std::filesystem::path damaged = std::filesystem::path(Util::ToUtf16(states())) / "layout-00000000-v0" / "defaults.json";
    for (const char* text : {"{\"values\": [{\"name\": \"Gain\", \"value\": \"loud\"}]}", "[1, 2]", "{\"values\": 7}", "{"}) {
        SCOPED_TRACE(text);
        std::FILE* file = _wfopen(damaged.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
        const ToolRun compared = CheckCore({"--config", "fault=none", "--compare-states", states()});
        EXPECT_EQ(compared.exitCode, 1) << compared.out;
        EXPECT_NE(compared.out.find("FAIL state layout-00000000-v0/defaults: not a state check-core kept"), std::string::npos)
            << compared.out;
        EXPECT_NE(compared.out.find("PASS state layout-00000000-v0/every-parameter-moved"), std::string::npos) << compared.out;
    }
    const ToolRun none = CheckCore({"--config", "fault=none", "--compare-states", folder.utf8() + "nothing kept"});
    EXPECT_EQ(none.exitCode, 0) << none.out;
    EXPECT_NE(none.out.find("PASS compare states (no states kept in "), std::string::npos) << none.out;
}

}  // namespace
