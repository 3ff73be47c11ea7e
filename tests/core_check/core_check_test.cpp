// qvhost check-core against cores that keep the contract (the demo cores, the broken core with
// no fault) and against the broken core with each of its faults: the right check fails, with
// the reason a vendor needs, and nothing else does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "check_core_run.h"
#include "commands.h"
#include "qvcore/process_records.h"
#include "test_core_client.h"
#include "support/module_primer.h"
#include "util/utf.h"

using namespace HostTool;
using namespace qvcore;

namespace {

// The file name is appended directly, which relies on the directory ending in a separator.
std::string Built(const std::string& fileName) { return Util::ToUtf8(TestProgramDirectory().c_str()) + fileName; }

ToolRun CheckCore(const std::vector<std::string>& extra) { return RunCheckCore(extra); }

std::vector<std::string> FailLines(const std::string& out)
{
    // Calling rfind with position 0 tests for a prefix: a line counts only if FAIL is its very
    // start, not if the word turns up further along.
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind("FAIL", 0) == 0)
            lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Stands for the checks that hand the core blocks.
constexpr const char* kBlockChecks = "the block checks";

bool IsBlockCheck(const std::string& line)
{
    for (const char* name : {"FAIL process ", "FAIL outputs ", "FAIL absent ", "FAIL mono side-chain", "FAIL moving buffers",
                             "FAIL audio thread", "FAIL sample rates"})
        if (StartsWith(line, name))
            return true;
    return false;
}

}  // namespace

TEST(CoreCheck, CoresThatKeepTheContractPassEveryCheck)
{
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> passLines;
    } cases[] = {
        {{Built("demo_effect.dll")},
         {"PASS describe VST3 (11)", "PASS parameters (4 parameters)", "PASS format Stereo (code 1)",
          "PASS process Mono (code 0)", "PASS state round trip", "PASS edit controller (separate controller)",
          "PASS editor (the core's own)", "PASS state of layout version 2 (refused)", "PASS moving buffers",
          "PASS audio thread (no allocation, lock or system call", "PASS sample rates (44100, 48000 and 96000 Hz"}},
        {{Built("demo_synth.dll")},
         {"PASS describe VST3 (11)", "PASS process Stereo (code 1)", "PASS state round trip",
          "PASS state of layout version 2 (refused)", "PASS audio thread (no allocation, lock or system call",
          "PASS sample rates (44100, 48000 and 96000 Hz"}},
        // An instrument may find its auxiliary output in the channel array, right after its main
        // pair, and may write nothing while no note plays.
        {{Built("broken_core.dll"), "--config", "fault=reads-aux-through-channels"},
         {"PASS outputs Stereo (code 1) (every output written: the main output and 1 auxiliary)",
          "PASS absent auxiliary output 1 (\"Aux 1\") (null pointers left alone)"}},
        {{Built("broken_core.dll"), "--config", "fault=silent-without-notes"},
         {"PASS outputs Stereo (code 1) (every output written: the main output and 1 auxiliary)"}},
        {{Built("broken_core.dll"), "--config", "fault=none", "--short-name", "Broken"},
         {"PASS open and close", "PASS latency and tail", "PASS state round trip (8 bytes)"}},
        // The templates a vendor starts from, as built in this tree.
        {{Built("template_core.dll")}, {"PASS process Stereo (code 1)", "PASS state round trip (8 bytes)"}},
        {{Built("template_instrument.dll")},
         {"PASS parameters (3 parameters)", "PASS outputs Stereo (code 1) (every output written: the main output and 1 auxiliary)",
          "PASS absent auxiliary output 1 (\"Aux 1\") (null pointers left alone)", "PASS state round trip (12 bytes)",
          "PASS state of layout version 3 (refused)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun run = CheckCore(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(FailLines(run.out).empty()) << run.out;
        for (const std::string& line : c.passLines)
            EXPECT_TRUE(Contains(run.out, line)) << line << "\n" << run.out;
        EXPECT_TRUE(Contains(run.out, "all checks passed")) << run.out;
    }
}

TEST(CoreCheck, EachFaultFailsItsCheckWithItsReason)
{
    const struct {
        const char* fault;
        const char* line;           // the start of one of the FAIL lines
        const char* failingPrefix;  // every FAIL line starts so, or with a block check's name for kBlockChecks
    } cases[] = {
        {"describe-refused", "FAIL describe VST3 (11): answered 1, the module then offers no product",
         "FAIL describe VST3"},
        {"unterminated-name", "FAIL describe VST3 (11): plug-in name is not terminated within its 256 bytes",
         "FAIL describe"},
        {"long-name", "FAIL describe VST3 (11): plug-in name is 70 bytes long, hosts show at most 63", "FAIL describe"},
        {"no-layout", "FAIL describe VST3 (11): offers no channel layout", "FAIL describe"},
        {"instrument-and-midi", "FAIL describe VST3 (11): flags both an instrument and an effect that takes MIDI",
         "FAIL describe"},
        {"effect-aux-outputs", "FAIL describe VST3 (11): offers 1 auxiliary outputs, which only an instrument has",
         "FAIL describe"},
        {"too-many-aux-inputs", "FAIL describe VST3 (11): offers 17 auxiliary inputs, at most 16", "FAIL describe"},
        {"default-format-not-offered",
         "FAIL describe VST3 (11): default channel format 8 is not the code of an offered layout", "FAIL describe"},
        {"default-outside-range", "FAIL parameters: parameter 0 \"Gain\": default 20 is outside -60 .. 12",
         "FAIL parameters"},
        // A state saved at that default comes back clamped: the one fault, reported once.
        {"default-clamped-on-load", "FAIL parameters: parameter 0 \"Gain\": default 20 is outside -60 .. 12",
         "FAIL parameters"},
        {"list-mismatch", "FAIL parameters: parameter 1 \"Mode\": value list has 2 names for 3 values (2 steps)",
         "FAIL parameters"},
        {"unterminated-unit", "FAIL parameters: parameter 0 \"Gain\": unit is not terminated within its 1024 bytes",
         "FAIL parameters"},
        {"parameters-overrun", "FAIL parameters: wrote past the 2 records it was given", "FAIL parameters"},
        {"rejects-mono", "FAIL format Mono (code 0): answered 1 to sample rate 48000 with this format",
         "FAIL format Mono"},
        // Faults of every block fail every check that runs blocks.
        {"writes-past-block",
         "FAIL process Stereo (code 1): the core crashed in Process: access violation (0xC0000005) at broken_core.dll+0x",
         kBlockChecks},
        {"nan-output",
         "FAIL process Stereo (code 1): block 1 of 1 frames left a sample that is not a finite number", kBlockChecks},
        {"state-not-restored",
         "FAIL state round trip: the restored instance saves other bytes: bytes differ from offset",
         "FAIL state round trip"},
        {"state-overrun", "FAIL state round trip: wrote past the 8 state bytes it reported", "FAIL state round trip"},
        {"state-short-write",
         "FAIL state round trip: the restored instance saves other bytes: bytes differ from offset 4",
         "FAIL state round trip"},
        {"negative-latency", "FAIL latency and tail: latency -1 samples is outside 0 .. 10 s", "FAIL latency"},
        {"no-controller",
         "FAIL edit controller: 2 parameters but no edit controller, so hosts show none: set SeparateController to 1",
         "FAIL edit controller"},
        {"editor-without-controller",
         "FAIL edit controller: an editor but no edit controller, so hosts cannot open it: set SeparateController to 1, "
         "or NoEditor to 1 for a core without an editor",
         "FAIL edit controller"},
        {"editor-of-no-size",
         "FAIL describe VST3 (11): an editor of 0 x 0: set DefaultEditorWidth and DefaultEditorHeight, or NoEditor to 1",
         "FAIL describe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", std::string("fault=") + c.fault});
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const std::vector<std::string> failed = FailLines(run.out);
        EXPECT_TRUE(std::any_of(failed.begin(), failed.end(),
                                [&](const std::string& line) { return line.rfind(c.line, 0) == 0; }))
            << run.out;
        for (const std::string& line : failed)
            EXPECT_TRUE(c.failingPrefix == kBlockChecks ? IsBlockCheck(line) : line.rfind(c.failingPrefix, 0) == 0)
                << line;
    }
}

std::vector<std::string> LinesStartingWith(const std::string& out, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}

// The two likeliest mistakes of an instrument with an auxiliary output, which hosts let through:
// the output declared and never written, and written when the host left it out.
TEST(CoreCheck, NamesAnAuxiliaryOutputNeverWrittenOrWrittenWhenAbsent)
{
    {
        SCOPED_TRACE("silent-aux-output");
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", "fault=silent-aux-output"});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(LinesStartingWith(run.out, "WARN outputs Stereo (code 1): auxiliary output 1 (\"Aux 1\") was never "
                                             "written in blocks that play a note").size(),
                  1u)
            << run.out;
        EXPECT_EQ(LinesStartingWith(run.out, "PASS absent auxiliary output 1").size(), 1u) << run.out;
        EXPECT_TRUE(FailLines(run.out).empty()) << run.out;
    }
    {
        SCOPED_TRACE("writes-absent-aux-output");
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", "fault=writes-absent-aux-output"});
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const std::vector<std::string> failed = FailLines(run.out);
        ASSERT_EQ(failed.size(), 1u) << run.out;
        EXPECT_TRUE(StartsWith(failed[0], "FAIL absent auxiliary output 1 (\"Aux 1\"): the core crashed in Process: "
                                          "access violation (0xC0000005) at broken_core.dll+0x"))
            << run.out;
        EXPECT_TRUE(Contains(failed[0], ": the block's auxiliary output 1 (\"Aux 1\") had null pointers, as a host "
                                        "passes a bus it deactivated: look at extraOutputs[0][0] and [1] before "
                                        "writing there"))
            << run.out;
        EXPECT_EQ(LinesStartingWith(run.out, "PASS outputs Stereo (code 1) (every output written").size(), 1u) << run.out;
        EXPECT_NE(run.out.find("PASS state round trip"), std::string::npos) << "the run goes on after the fault";
    }
}

// The checker calls a core as the module does: side-chain inputs as wide as the module's stereo
// side-chain bus (one channel with the mono flag), whatever the layout, and as hosts leave them out
// (no bus, or the bus counted with null pointers) or make them mono (one pointer); an instrument's
// main output as a pair with its extra outputs' pairs after it in the same array; blocks of one
// frame, an odd size, a large one and none. Every pointer array ends at a page boundary, where the
// no-access page is. The groups run in this process here, so that the test core's journal sees
// every block.
TEST(CoreCheck, BlocksReachTheCoreAsTheModuleHandsThemOn)
{
    TestCoreClient client;
    ASSERT_TRUE(client.loaded());
    const TestCoreControl& core = client.control();
    const struct {
        const char* what;
        bool instrument;
        bool monoAuxiliary;
        int32_t sideChainChannels;  // told for the first side-chain input, when the host's bus is stereo
    } cases[] = {
        {"an effect in mono and 5.1", false, false, 2},
        {"an effect taking its side-chain as one channel", false, true, 1},
        {"a mono instrument", true, false, 2},
    };
    const auto endsAtAPage = [](const void* end) { return reinterpret_cast<uintptr_t>(end) % 4096 == 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core.reset();
        CoreDescription description{};
        description.setText(DescriptionField::VendorName, "Quorvel Test");
        description.setText(DescriptionField::PluginName, "Test Plug");
        description.setInt32(DescriptionField::Instrument, c.instrument ? 1 : 0);
        description.setInt32(DescriptionField::MonoLayout, 1);
        description.setInt32(DescriptionField::Surround51Layout, c.instrument ? 0 : 1);
        description.setInt32(DescriptionField::DefaultChannelFormat, 0);
        description.setUint32(DescriptionField::AuxInputCount, 1);
        description.setInt32(DescriptionField::AuxInputsAsOneChannel, c.monoAuxiliary ? 1 : 0);
        description.setUint32(DescriptionField::AuxOutputCount, c.instrument ? 1 : 0);
        core.setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
        RunCheckGroupsHere(Built(kTestCoreFileName));

        std::vector<ProcessRecord> records;
        for (const TestCoreCall& call : client.journal())
            if (call.direction == TestCoreDirection::ToCore && call.opcode == static_cast<int32_t>(CoreOpcode::Process))
                records.push_back(call.recordAs<ProcessRecord>());
        ASSERT_FALSE(records.empty());
        bool noBus = false;
        bool nullPointers = false;
        bool monoBus = false;
        std::vector<int32_t> frameCounts;
        for (size_t block = 0; block < records.size(); ++block) {
            SCOPED_TRACE(testing::Message() << "block " << block + 1);
            const ProcessRecord& record = records[block];
            frameCounts.push_back(record.frameCount);
            ASSERT_EQ(record.extraOutputCount, c.instrument ? 1 : 0);
            if (c.instrument) {
                EXPECT_EQ(record.extraOutputs[0] - record.channels, 2);
                EXPECT_TRUE(endsAtAPage(record.extraOutputs[0] + 2));
            }
            ASSERT_LE(record.auxInputCount, 1);
            noBus = noBus || record.auxInputCount == 0;
            if (record.auxInputCount == 1 && !record.auxInputs[0]) {
                nullPointers = true;
                EXPECT_EQ(record.auxInputChannels[0], 0);
            } else if (record.auxInputCount == 1) {
                const bool mono = endsAtAPage(record.auxInputs[0] + 1);
                monoBus = monoBus || mono;
                EXPECT_EQ(record.auxInputChannels[0], mono ? 1 : c.sideChainChannels);
                EXPECT_TRUE(mono || endsAtAPage(record.auxInputs[0] + 2));
            }
        }
        EXPECT_TRUE(noBus && nullPointers && monoBus);
        for (int32_t frames : {1, 37, 0})
            EXPECT_NE(std::find(frameCounts.begin(), frameCounts.end(), frames), frameCounts.end()) << frames;
        EXPECT_GE(*std::max_element(frameCounts.begin(), frameCounts.end()), 4096);
    }
    core.reset();
}

TEST(CoreCheck, LibrariesThatAreNoCoreFailToLoad)
{
    // Two ways to be no core: a file that is absent, and a library that exists but lacks the
    // export.
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {Built("no_such_core.dll"), "FAIL load: the core '" + Built("no_such_core.dll") + "' does not exist"},
        {Built("QvHook.vst3"), "FAIL load: '" + Built("QvHook.vst3") + "' does not export PluginCoreCallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ToolRun run = CheckCore({c.path});
        EXPECT_EQ(run.exitCode, 1);
        // Comparing the whole list requires exactly one FAIL line, so a failed load must not be
        // followed by failures of the later checks.
        EXPECT_EQ(FailLines(run.out), std::vector<std::string>{c.line}) << run.out;
    }
}

TEST(CoreCheck, TheDescriptionIsSummedUpBeforeTheChecks)
{
    const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", "fault=none"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.rfind("core: " + Built("broken_core.dll") + "\n", 0), 0u) << run.out;
    const size_t firstCheck = run.out.find("PASS ");
    for (const char* line :
         {"  plug-in \"Broken Gain\" by \"Quorvel\", product name \"QvBroken\", version \"1.0.0\"",
          "  kind: effect, side-chain inputs 0, extra outputs 0\n", "  layouts: Stereo, Mono (default: code 1)\n",
          "  parameters: 2\n", "  edit controller: yes\n",
          "  editor: none (NoEditor): hosts show their own parameter panel\n", "  state layout: id 0x0, version 0\n"}) {
        const size_t at = run.out.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << run.out;
        EXPECT_LT(at, firstCheck) << line << "\n" << run.out;
    }
    EXPECT_TRUE(Contains(run.out, "PASS editor (none: hosts show their own parameter panel)")) << run.out;
}

// A newer state taken passes the module's own handling, so it warns instead of failing.
// A state saved at a default outside its range comes back clamped: the state check names the
// parameter and passes, the parameters check having failed already.
TEST(CoreCheck, AStateThatComesBackClampedPointsToTheDefaultOutsideItsRange)
{
    const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", "fault=default-clamped-on-load"});
    EXPECT_TRUE(Contains(run.out, "PASS state round trip (8 bytes, with parameter 0 \"Gain\" set to the end of its "
                                  "range first: saved at its default outside the range, it comes back clamped)"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "PASS state of layout version 1 (refused)")) << run.out;
}

TEST(CoreCheck, ACoreThatTakesAStateOfANewerLayoutIsWarnedAbout)
{
    const struct {
        const char* fault;
        bool warned;
    } cases[] = {{"none", false}, {"takes-newer-state", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", std::string("fault=") + c.fault});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(FailLines(run.out).empty()) << run.out;
        const std::string warning =
            "WARN state of layout version 1: taken, though the core's own layout version is 0; refuse a state of a "
            "newer layout version in LoadRawState (set failed)\n";
        EXPECT_EQ(Contains(run.out, warning), c.warned) << run.out;
        EXPECT_EQ(Contains(run.out, "PASS state of layout version 1 (refused)"), !c.warned) << run.out;
        EXPECT_TRUE(Contains(run.out, c.warned ? "all checks passed, 1 warning\n" : "all checks passed\n")) << run.out;
    }
}

// The last line counts the failed checks in words a vendor reads at a glance.
TEST(CoreCheck, TheLastLineCountsTheFailedChecks)
{
    const struct {
        const char* fault;
        const char* last;
    } cases[] = {{"no-controller", "1 check failed\n"}, {"editor-of-no-size", "3 checks failed\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", std::string("fault=") + c.fault});
        EXPECT_EQ(run.exitCode, 1);
        const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        EXPECT_EQ(last, c.last) << run.out;
    }
}

// The mistakes a vendor of a side-chain effect or an instrument makes that hosts let through until
// a musician meets them: each gets a line of its own that names it, and the checks after it still
// run (the state round trip is the last group).
TEST(CoreCheck, EachProcessingMistakeGetsALineThatNamesIt)
{
    const struct {
        const char* fault;
        std::vector<const char*> parts;  // the line's start, then what else it says
    } cases[] = {
        {"unwritten-main-output",
         {"FAIL outputs Stereo (code 1): the main output's channel 1 was never written in blocks that play a note"}},
        {"mono-side-chain-read-as-stereo",
         {"FAIL mono side-chain: the core crashed in Process: access violation (0xC0000005) at broken_core.dll+0x",
          "(PluginCoreCallback+0x", "read only auxInputChannels[i] channels of auxInputs[i]"}},
        {"trusts-aux-input-count",
         {"FAIL absent side-chain (null pointers): the core crashed in Process: access violation (0xC0000005)",
          "read auxInputs[i] only when it is not null"}},
        {"second-side-chain-unchecked",
         {"FAIL absent side-chain bus 2: the core crashed in Process: access violation (0xC0000005)",
          "look at auxInputs[1] before reading it"}},
        {"keeps-side-chain-pointer",
         {"FAIL moving buffers: the core crashed in Process: access violation (0xC0000005)",
          "never keep one for the next block"}},
        {"allocates-in-process", {"FAIL audio thread: in ", "the core called ", "malloc (allocation, "}},
        {"assumes-rate-44100", {"WARN sample rates: ", "at 96000 Hz by ", "from the sampleRate of SetSampleRateAndFormat"}},
        {"faults-in-get-latency",
         {"FAIL latency and tail: the core crashed in GetLatency: access violation (0xC0000005) at broken_core.dll+0x"}},
        {"overflows-the-stack",
         {"FAIL process Stereo (code 1): the core crashed in Process: stack overflow (0xC00000FD) at broken_core.dll+0x",
          "keep large buffers off the stack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", std::string("fault=") + c.fault});
        const bool warning = StartsWith(c.parts[0], "WARN");
        EXPECT_EQ(run.exitCode, warning ? 0 : 1) << run.out;
        const std::vector<std::string> lines = LinesStartingWith(run.out, c.parts[0]);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        for (const char* part : c.parts)
            EXPECT_TRUE(Contains(lines[0], part)) << part << "\n" << lines[0];
        // A fail is never let through as a warning.
        const std::string start = c.parts[0];
        const std::string check = start.substr(5, start.find(": ") - 5);
        if (!warning)
            EXPECT_TRUE(LinesStartingWith(run.out, "WARN " + check).empty()) << run.out;
        EXPECT_TRUE(Contains(run.out, "PASS state round trip")) << "the run goes on\n" << run.out;
        EXPECT_TRUE(Contains(run.out, warning ? "all checks passed, 1 warning\n" : "failed\n")) << run.out;
    }
}

// A block that never returns is named within the group's time limit, and the run goes on.
TEST(CoreCheck, ACallThatNeverReturnsIsNamedAndTheRunGoesOn)
{
    const ToolRun run = CheckCore({Built("broken_core.dll"), "--config", "fault=hangs-in-process"});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_EQ(FailLines(run.out).size(), 1u) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "FAIL process Stereo (code 1): Process did not return within ").size(), 1u)
        << run.out;
    for (const char* later : {"PASS absent side-chain", "PASS moving buffers", "PASS state round trip", "1 check failed\n"})
        EXPECT_TRUE(Contains(run.out, later)) << later << "\n" << run.out;
}
