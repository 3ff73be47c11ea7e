// States kept across builds of a core: one build saves them with the values they hold, a later
// build restores each and is compared value by value. The broken core stands for the later builds:
// its fields reordered or grown under the same layout version, a new layout version that converts
// the old one, its parameter list reordered or renamed under the same payload.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "check_core_run.h"
#include "file_bytes.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

using namespace HostTool;

namespace {

std::string Built(const std::string& fileName) { return Util::ToUtf8(TestProgramDirectory().c_str()) + fileName; }

ToolRun CheckCore(const std::vector<std::string>& extra)
{
    std::vector<std::string> args{Built("broken_core.dll")};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCheckCore(args);
}

// The report lines of the kept states: saving, comparing, and each state.
std::vector<std::string> StateLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        const bool reportLine = line.rfind("PASS ", 0) == 0 || line.rfind("FAIL ", 0) == 0 || line.rfind("WARN ", 0) == 0;
        const bool cut = line.find(" cut state") != std::string::npos;  // the cut states' check, not the comparison
        if (reportLine && !cut &&
            (line.find(" state layout-") != std::string::npos || line.find(" states") != std::string::npos))
            lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    ASSERT_EQ(WriteFileBytes(Util::ToUtf8(path.wstring().c_str()), std::vector<uint8_t>(text.begin(), text.end())), "");
}

class StateArchive : public ::testing::Test {
protected:
    std::string states() const { return folder.utf8() + "kept states"; }
    std::filesystem::path layout(const char* name = "layout-00000000-v0") const
    {
        return std::filesystem::path(Util::ToUtf16(states())) / name;
    }
    ToolRun save(const char* build) const { return CheckCore({"--config", build, "--save-states", states()}); }
    ToolRun compare(const char* build) const { return CheckCore({"--config", build, "--compare-states", states()}); }
    ScratchFolder folder;
};

const std::string kDefaults = "state layout-00000000-v0/defaults";
const std::string kMoved = "state layout-00000000-v0/every-parameter-moved";

TEST_F(StateArchive, ALaterBuildThatRestoresOtherValuesFailsNamingThem)
{
    const ToolRun saved = save("fault=none");
    ASSERT_EQ(saved.exitCode, 0) << saved.out;
    for (const char* file : {"defaults.state", "defaults.json", "every-parameter-moved.state", "every-parameter-moved.json"})
        EXPECT_TRUE(std::filesystem::is_regular_file(layout() / file)) << file;

    struct Case {
        const char* build;
        int exitCode;
        std::vector<std::string> lines;
    };
    const std::string grown = ": the payload is 12 bytes under layout version 0, the kept state's 8: raise "
                              "StateLayoutVersion and convert layout version 0 in loadRawState";
    const Case cases[] = {
        {"fault=none", 0, {"PASS " + kDefaults + " (2 values restored)", "PASS " + kMoved + " (2 values restored)"}},
        {"fault=state-fields-reordered", 1,
         {"FAIL " + kDefaults + ": \"Gain\" restores 1 instead of 0; \"Mode\" restores 0 instead of 1",
          "FAIL " + kMoved + ": \"Gain\" restores 2 instead of -42; \"Mode\" restores -42 instead of 2"}},
        {"fault=state-grown", 1,
         {"WARN " + kDefaults + grown, "FAIL " + kDefaults + ": this build refuses it (layout version 0, 8 bytes)",
          "WARN " + kMoved + grown, "FAIL " + kMoved + ": this build refuses it (layout version 0, 8 bytes)"}},
        // A new layout version that converts the old one brings the values back.
        {"fault=state-version-1", 0, {"PASS " + kDefaults + " (2 values restored)", "PASS " + kMoved + " (2 values restored)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        const ToolRun run = compare(c.build);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_EQ(StateLines(run.out), c.lines) << run.out;
    }
}

// Under the same payload every value comes back to its parameter, so only matching each kept
// value by its index and its name tells a host's song that addresses parameters by index (a
// reordered list) or shows them by name (a renamed one) from the build that kept it.
TEST_F(StateArchive, AParameterListReorderedOrRenamedUnderTheSamePayloadFailsNamingTheParameter)
{
    ASSERT_EQ(save("fault=none").exitCode, 0);
    const std::string advice = ": hosts address parameters by index and show them by name; keep each parameter's "
                               "index and name under layout version 0, or raise StateLayoutVersion and convert layout "
                               "version 0 in loadRawState";
    const std::string moved = "\"Gain\" was parameter 0 when the state was kept and is parameter 1 in this build; "
                              "\"Mode\" was parameter 1 when the state was kept and is parameter 0 in this build" +
                              advice;
    const std::string renamed =
        "parameter 0 was \"Gain\" when the state was kept and is \"Level\" in this build" + advice;
    const struct {
        const char* build;
        std::vector<std::string> lines;
    } cases[] = {
        {"fault=parameters-reordered", {"FAIL " + kDefaults + ": " + moved, "FAIL " + kMoved + ": " + moved}},
        {"fault=parameter-renamed", {"FAIL " + kDefaults + ": " + renamed, "FAIL " + kMoved + ": " + renamed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        const ToolRun run = compare(c.build);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_EQ(StateLines(run.out), c.lines) << run.out;
    }
}

// Two parameters of one name each keep their own value, and a name in any bytes is kept escaped.
TEST_F(StateArchive, EveryBuildPassesAgainstItsOwnStatesWhateverItsNames)
{
    const struct {
        const char* build;
        const char* keptName;  // as the .json holds it
    } cases[] = {
        {"fault=two-parameters-one-name", "\"name\": \"Gain\""},
        {"fault=latin1-parameter-name", "\"name\": \"M\\\\xF6de\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        std::filesystem::remove_all(std::filesystem::path(Util::ToUtf16(states())));
        const ToolRun saved = save(c.build);
        ASSERT_EQ(saved.exitCode, 0) << saved.out;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(layout()) += ".making"));
        const Parsed<std::vector<uint8_t>> json = ReadFileBytes(Util::ToUtf8((layout() / "defaults.json").wstring().c_str()));
        ASSERT_TRUE(json.ok());
        EXPECT_TRUE(Contains(std::string(json.value->begin(), json.value->end()), c.keptName));
        const ToolRun compared = compare(c.build);
        EXPECT_EQ(compared.exitCode, 0) << compared.out;
        EXPECT_EQ(StateLines(compared.out),
                  (std::vector<std::string>{"PASS " + kDefaults + " (2 values restored)", "PASS " + kMoved + " (2 values restored)"}))
            << compared.out;
    }
}

// A run with a failed check keeps nothing; after a parameter fault the comparison says it was
// skipped and why, instead of calling every kept value no parameter of this build.
TEST_F(StateArchive, AFailedRunSavesNothingAndAParameterFaultSkipsTheComparison)
{
    for (const char* build : {"fault=default-outside-range", "fault=nan-output"}) {
        SCOPED_TRACE(build);
        const ToolRun run = save(build);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(Contains(run.out, "WARN save states layout-00000000-v0: not saved: states are kept only from a run "
                                      "in which every check passed"))
            << run.out;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Util::ToUtf16(states()))));
    }
    ASSERT_EQ(save("fault=none").exitCode, 0);
    for (const char* build : {"fault=default-outside-range", "fault=list-mismatch"}) {
        SCOPED_TRACE(build);
        const ToolRun run = compare(build);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_EQ(StateLines(run.out),
                  (std::vector<std::string>{"WARN compare states: skipped: the parameter descriptions failed their "
                                            "check (the FAIL parameters line), so the values the kept states restore "
                                            "cannot be matched to this build's parameters; mend them, then run again"}))
            << run.out;
        EXPECT_FALSE(Contains(run.out, "StateLayoutVersion")) << run.out;
    }
}

TEST_F(StateArchive, AnEmptyLayoutFolderIsNotKeptAndOneWithOtherFilesIsLeftAlone)
{
    std::filesystem::create_directories(layout());
    const ToolRun saved = save("fault=none");
    EXPECT_EQ(saved.exitCode, 0) << saved.out;
    EXPECT_TRUE(Contains(saved.out, "PASS save states layout-00000000-v0 (2 states with their values in ")) << saved.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(layout() / "defaults.state"));

    std::filesystem::remove_all(layout());
    std::filesystem::create_directories(layout());
    WriteText(layout() / "notes.txt", "the vendor's");
    const ToolRun refused = save("fault=none");
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_TRUE(Contains(refused.out, "holds no kept state but other files: move them away")) << refused.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(layout() / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(layout() / "defaults.state"));
}

TEST_F(StateArchive, KeptStatesOfALayoutAreNeverReplacedAndANewLayoutAddsItsOwn)
{
    ASSERT_EQ(save("fault=none").exitCode, 0);
    const std::filesystem::path kept = layout() / "every-parameter-moved.state";
    const auto written = std::filesystem::last_write_time(kept);
    // A build whose fields grew saves nothing over the reference of its layout version.
    const ToolRun again = CheckCore({"--config", "fault=state-grown", "--save-states", states()});
    EXPECT_TRUE(Contains(again.out, "PASS save states layout-00000000-v0 (kept already: the states of this layout stay "
                                    "the reference)"))
        << again.out;
    EXPECT_EQ(std::filesystem::last_write_time(kept), written);
    EXPECT_EQ(std::filesystem::file_size(kept), 12u + 8u);

    const ToolRun newer = CheckCore({"--config", "fault=state-version-1", "--compare-states", states(), "--save-states", states()});
    EXPECT_EQ(newer.exitCode, 0) << newer.out;
    EXPECT_TRUE(std::filesystem::is_directory(layout("layout-00000000-v1")));
    const ToolRun none = CheckCore({"--config", "fault=none", "--compare-states", folder.utf8() + "nothing kept"});
    EXPECT_EQ(none.exitCode, 0) << none.out;
    EXPECT_TRUE(Contains(none.out, "PASS compare states (no states kept in ")) << none.out;
}

// The vendor's folder may hold anything: a damaged file and another product's states are named as
// such, and the other states are still compared.
TEST_F(StateArchive, ADamagedStateAndAnotherProductsStatesAreNamedAsSuch)
{
    ASSERT_EQ(save("fault=none").exitCode, 0);
    const std::filesystem::path json = layout() / "defaults.json";
    const std::string damaged = "FAIL " + kDefaults + ": not a state check-core kept (its .json or .state is damaged)";
    const struct {
        const char* json;
        const char* state;  // nullptr: the file as saved
        std::string line;
    } cases[] = {
        {"{\"values\": [{\"name\": \"Gain\", \"value\": \"loud\"}]}", nullptr, damaged},
        {"[1, 2]", nullptr, damaged},
        {"{\"values\": 7}", nullptr, damaged},
        {"{", nullptr, damaged},
        {"{\"layout id\": 0, \"layout version\": 0, \"values\": []}", "\x00\x00\x00\x00\x00\x00\x00\x00\x08\x00\x00\x00\x01\x02",
         damaged + ": the .state's header names 8 payload bytes, the file holds 2"},
        {"{\"layout id\": 7, \"layout version\": 0, \"values\": []}", nullptr,
         damaged + ": its .json, its .state's header and its folder name name other layouts"},
    };
    const std::filesystem::path state = layout() / "defaults.state";
    const Parsed<std::vector<uint8_t>> savedState = ReadFileBytes(Util::ToUtf8(state.wstring().c_str()));
    ASSERT_TRUE(savedState.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteText(json, c.json);
        if (c.state)
            WriteText(state, std::string(c.state, 14));
        else
            ASSERT_EQ(WriteFileBytes(Util::ToUtf8(state.wstring().c_str()), *savedState.value), "");
        const ToolRun compared = compare("fault=none");
        EXPECT_EQ(compared.exitCode, 1) << compared.out;
        EXPECT_TRUE(Contains(compared.out, c.line + "\n")) << compared.out;
        EXPECT_TRUE(Contains(compared.out, "PASS " + kMoved)) << compared.out;
    }
    // A state kept without values, as a failed run of the earlier release kept it, compares nothing.
    WriteText(json, "{\"layout id\": 0, \"layout version\": 0, \"payload size\": 8, \"values\": []}");
    const ToolRun empty = compare("fault=none");
    EXPECT_TRUE(Contains(empty.out, "WARN " + kDefaults + ": kept without values (by a run whose checks failed)"))
        << empty.out;
    // A state kept before the index was written holds its values in the parameters' order.
    WriteText(json, "{\"layout id\": 0, \"layout version\": 0, \"payload size\": 8, \"values\": "
                    "[{\"name\": \"Gain\", \"value\": 0}, {\"name\": \"Mode\", \"value\": 1}]}");
    const ToolRun earlier = compare("fault=parameters-reordered");
    EXPECT_TRUE(Contains(earlier.out, "FAIL " + kDefaults + ": \"Gain\" was parameter 0 when the state was kept"))
        << earlier.out;

    // The demo effect's states, as another product's folder given by mistake.
    const std::string other = folder.utf8() + "demo effect states";
    ASSERT_EQ(RunCheckCore({Built("demo_effect.dll"), "--save-states", other}).exitCode, 0);
    const std::vector<std::filesystem::path> otherFiles = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Util::ToUtf16(other))))
            files.push_back(entry.path());
        return files;
    }();
    ASSERT_EQ(otherFiles.size(), 1u);
    const std::string otherLayout = Util::ToUtf8(otherFiles[0].filename().wstring().c_str());  // layout-<id>-v<version>
    const ToolRun mixed = CheckCore({"--config", "fault=none", "--compare-states", other});
    EXPECT_EQ(mixed.exitCode, 1) << mixed.out;
    EXPECT_TRUE(Contains(mixed.out, "FAIL state " + otherLayout + "/defaults: kept with layout id 0x" +
                                        otherLayout.substr(7, 8) + ", this build's is 0x00000000: the states of "
                                        "another product"))
        << mixed.out;
    EXPECT_FALSE(Contains(mixed.out, "raise StateLayoutVersion")) << mixed.out;
}

// A state cut short, handed over ending at a no-access page as the module hands it (whole when its
// header names more payload than follows, as a payload of its own size when the header names the
// shorter one): a core refuses it or restores valid values, and one that reads past its end is named.
TEST_F(StateArchive, ACutStateIsRefusedOrRestoredToValidValuesAndReadingPastItsEndIsNamed)
{
    const std::string payloadForm = "cut to 1 of its 8 payload bytes and handed over as a payload of its own size";
    const struct {
        const char* build;
        int exitCode;
        std::string line;  // the start of the cut state line of this build
    } cases[] = {
        // Every length below its 8 bytes whole (0 to 7), and as a payload of 1 to 7 bytes.
        {"fault=none", 0, "PASS cut state of this build (15 cuts refused or restored to valid values, none read past its end)"},
        {"fault=state-short-taken", 1,
         "FAIL cut state of this build: taken " + payloadForm + " (loadState), and parameter 0 \"Gain\" comes back "
         "-1000, outside -60 .. 12: refuse a state shorter than its fields (set failed), or restore valid values"},
        {"fault=state-overread", 1, "FAIL cut state of this build: the core crashed in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        const ToolRun run = CheckCore({"--config", c.build});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(Contains(run.out, "\n" + c.line)) << run.out;
        if (std::string(c.build) == "fault=state-overread")
            EXPECT_TRUE(Contains(run.out, "the core read past the end of the state " + payloadForm +
                                              " (loadState): check the size it is handed before reading each field"))
                << run.out;
    }
    // Each kept state is cut too: whole only for an older layout, which the module never hands as
    // a payload.
    ASSERT_EQ(save("fault=none").exitCode, 0);
    const ToolRun newer = CheckCore({"--config", "fault=state-version-1", "--compare-states", states()});
    EXPECT_EQ(newer.exitCode, 0) << newer.out;
    for (const std::string& kept : {kDefaults, kMoved})
        EXPECT_TRUE(Contains(newer.out, "PASS cut " + kept + " (8 cuts refused or restored to valid values"))
            << kept << "\n" << newer.out;
}

}  // namespace
