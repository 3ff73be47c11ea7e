// qvhost's commands run on a primed module whose core is the scriptable test core: what a user
// sees from scan, what reaches the core through render and state, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "commands.h"
#include "file_bytes.h"
#include "qvcore/core_description.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"
#include "support/message_box_watcher.h"
#include "support/module_primer.h"
#include "support/registry_sandbox.h"
#include "support/scratch_folder.h"
#include "test_core_client.h"
#include "util/utf.h"
#include "wav_reader.h"
#include "wav_writer.h"

using namespace qvcore;

using namespace HostTool;

namespace {

// What one run of the tool leaves behind. Warnings go to err even when exitCode is 0, so tests
// look at both.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Calls RunHost in this process, with string streams in place of the console. Because no second
// process is started, the module it loads can work with the same test core that the fixture
// controls through core. args starts at the subcommand, without a program name.
ToolRun RunTool(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHost(args, {out, err});
    return {exitCode, out.str(), err.str()};
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The description the tests start from: a stereo effect with an edit controller. A test that needs
// another product changes a copy and hands it to setDescription before it runs the tool.
CoreDescription EffectDescription()
{
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::PluginName, "Tone Shaper");
    description.setText(DescriptionField::VersionText, "1.2.3");
    // Four different bytes, so that their place and order can be recognized in the class id that
    // scan prints.
    description.setUint32(DescriptionField::ClassCode, 0x01020304);
    description.setText(DescriptionField::IdentifierName, "ABC");
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::EffectTakesMidi, 1);
    // These sizes come back in the editor test, both in the printed view size and in the byte
    // count of the screenshot.
    description.setInt32(DescriptionField::DefaultEditorWidth, 320);
    description.setInt32(DescriptionField::DefaultEditorHeight, 200);
    return description;
}

// Each test gets its own primed copy of the module, whose PATH resource names test_core.dll. The
// flow is the same throughout: script the core through core.control(), run the tool with RunTool,
// then compare the printed text, the written files and what the core recorded.
class HostRun : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the core and
    // the module copy being there.
    void SetUp() override
    {
        ASSERT_TRUE(core.loaded());
        const CoreDescription description = EffectDescription();
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
        // The fields not set below are zero. That includes the default value, which at 0 lies
        // inside -24 .. 24, so a plain scan has no reason to warn about it.
        ParameterDescription gain{};
        std::strcpy(gain.name, "Gain");
        std::strcpy(gain.unit, "dB");
        gain.automatable = 1;
        // With this range a normalized value v stands for -24 + 48 * v dB. The tests below rely on
        // it: 0.75 is 12 dB, 0.25 is -12 dB and 0.625 is 6 dB. Changing either end changes those
        // expectations too.
        gain.minimum = -24.0f;
        gain.maximum = 24.0f;
        gain.curve = 1;
        core.control().setParameters(&gain, 1);
        std::string error;
        ASSERT_TRUE(PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", modulePath(),
                                    {{L"QVCORE", L"PATH", TextResourceBytes("test_core.dll")},
                                     {L"QVHOOK", L"SHORTNAME", TextResourceBytes("Demo")},
                                     {L"QVHOOK", L"CONFIG", TextResourceBytes("")}},
                                    &error))
            << error;
    }
    // Runs after a failed test as well, so the copy does not stay behind in the program folder.
    void TearDown() override { DeleteFileW(modulePath().c_str()); }

    // The name is taken from the running test, so two tests do not share a file. It can only be
    // called while a test runs, because current_test_info() is null otherwise. The copy goes into
    // the program folder, which is also where the bare name test_core.dll is found.
    static std::wstring modulePath()
    {
        return TestProgramDirectory() + L"host_tool_" +
               Util::ToUtf16(::testing::UnitTest::GetInstance()->current_test_info()->name()) + L".vst3";
    }
    static std::string module() { return Util::ToUtf8(modulePath().c_str()); }
    // The folder's path is joined to the name directly, so it has to end in a separator.
    std::string file(const char* name) const { return scratch.utf8() + name; }

    // An ASSERT in here leaves only this helper. The failure is recorded, but the calling test
    // carries on with its next line.
    void writeWav(const std::string& path, const AudioData& audio, SampleFormat format) const
    {
        const Parsed<std::vector<uint8_t>> bytes = EncodeWav(audio, format);
        ASSERT_TRUE(bytes.ok());
        // WriteFileBytes returns an empty string on success and the error text otherwise, so a
        // failure prints its own reason.
        ASSERT_EQ(WriteFileBytes(path, *bytes.value), "");
    }

    // Picks the calls of one opcode out of the core's journal. They keep the journal's order, so
    // back() is the latest. Calls in the other direction are left out. The journal may reach back
    // past the last run, so a test that wants only its own calls clears it first.
    std::vector<TestCoreCall> requests(CoreOpcode opcode) const
    {
        std::vector<TestCoreCall> found;
        for (const TestCoreCall& call : core.journal())
            if (call.direction == TestCoreDirection::ToCore && call.opcode == static_cast<int32_t>(opcode))
                found.push_back(call);
        return found;
    }

    TestCoreClient core;
    ScratchFolder scratch;
};

// The left channel steps from -100/128 to 99/128 and starts over after 200 frames; the right one
// is its inverted half, so swapped channels are noticed. The values are all multiples of 1/256,
// which 16-bit samples hold exactly, and this lets tests compare the audio for equality after a
// trip through a file.
AudioData StereoRamp(size_t frames)
{
    AudioData audio;
    audio.sampleRate = 44100;
    audio.channels.assign(2, std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i) {
        // The remainder is cast to int before 100 is taken off. In size_t the subtraction would
        // wrap around for the first 100 frames of each period.
        audio.channels[0][i] = static_cast<float>(static_cast<int>(i % 200) - 100) / 128.0f;
        audio.channels[1][i] = -audio.channels[0][i] / 2;
    }
    return audio;
}

TEST_F(HostRun, ScanListsTheFactoryClassesBusesAndParameters)
{
    const ToolRun run = RunTool({"scan", module()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each string is searched for by itself, so the order of the output is not checked. Only the
    // second spans several lines, tying the name and class id to their category. In that id the
    // bytes 01 02 03 04 are the ClassCode and 41 42 43 are the letters ABC of IdentifierName,
    // after the bytes 56 53 54 and before a fill of zeros.
    const char* expected[] = {
        "vendor: Quorvel Test",
        "category: Audio Module Class\n  name: Tone Shaper\n  class id: {56535401-0203-0441-4243-000000000000}",
        "category: Component Controller Class",
        "version: 1.2.3",
        "audio component: \"Tone Shaper\"",
        "edit controller: yes",
        "audio input 0: ",
        "audio output 0: ",
        ", main, 2 channels, arrangement 0x3 ",
        "event input 0: ",
        "latency: 0 samples",
        "parameters: ",
        ": \"Gain\" ",
        "units \"dB\"",
    };
    // A missing line is reported together with the whole output, which shows what was printed in
    // its place.
    for (const char* part : expected)
        EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << run.out;
}

TEST_F(HostRun, ScanWarnsOfAProductWithoutEditController)
{
    // The run with a controller is the counter-check: without it, a warning printed for every
    // product would pass.
    for (const int32_t controller : {1, 0}) {
        SCOPED_TRACE(controller);
        CoreDescription description = EffectDescription();
        description.setInt32(DescriptionField::SeparateController, controller);
        // Replaces the description set by SetUp. It has to happen before the scan, which is what
        // reads it.
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
        const ToolRun run = RunTool({"scan", module()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Compares two truth values, so it fails both when the warning is missing and when it
        // appears without cause. The exit code stays 0 in either case, as this is only a warning.
        EXPECT_EQ(Contains(run.err, "warning: no edit controller: hosts show no parameters and no editor"), controller == 0)
            << run.err;
    }
}

// Hosts get a default outside the range clamped to its end; the scan must say the core's is wrong.
TEST_F(HostRun, ScanWarnsOfADefaultOutsideTheRange)
{
    // -24 is the minimum itself and counts as inside the range, so it must pass silently. The
    // other two lie beyond one end each, 30 above and -25 below.
    const struct {
        float defaultValue;
        const char* warning;  // null: none
    } cases[] = {
        {-24.0f, nullptr},
        {30.0f, "warning: the core's parameter 0 \"Gain\": default 30 is outside -24 .. 24"},
        {-25.0f, "warning: the core's parameter 0 \"Gain\": default -25 is outside -24 .. 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultValue);
        // A fresh parameter that replaces the one from SetUp. Only the name, the range and the
        // default matter for this check.
        ParameterDescription gain{};
        std::strcpy(gain.name, "Gain");
        gain.minimum = -24.0f;
        gain.maximum = 24.0f;
        gain.defaultValue = c.defaultValue;
        core.control().setParameters(&gain, 1);
        const ToolRun run = RunTool({"scan", module()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (c.warning)
            EXPECT_TRUE(Contains(run.err, c.warning)) << run.err;
        else
            EXPECT_FALSE(Contains(run.err, "warning:")) << run.err;
    }
}

TEST_F(HostRun, RenderPassesTheInputThroughInBlocksAndWritesTheChosenFormat)
{
    // 1234 frames in blocks of 100 make 12 full blocks and one of 34, so 13 calls to the core for
    // one render.
    const AudioData input = StereoRamp(1234);  // not a whole number of blocks
    writeWav(file("in.wav"), input, SampleFormat::Pcm16);
    struct Case {
        const char* format;
        SampleFormat expected;
    };
    // A null format leaves --format out, and the file then comes out as 16-bit PCM, the format of
    // the input. The second case asks for another format and must get it.
    for (const Case& c : {Case{nullptr, SampleFormat::Pcm16}, Case{"float32", SampleFormat::Float32}}) {
        std::vector<std::string> args = {"render", module(), "--in", file("in.wav"), "--out", file("out.wav"),
                                         "--block", "100"};
        if (c.format)
            args.insert(args.end(), {"--format", c.format});
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Parsed<AudioData> output = ReadWav(*ReadFileBytes(file("out.wav")).value);
        ASSERT_TRUE(output.ok()) << output.error;
        EXPECT_EQ(output.value->format, c.expected);
        EXPECT_EQ(output.value->sampleRate, 44100);
        // Equality is exact on purpose: the test core passes the audio through, and the samples of
        // StereoRamp survive the 16-bit input file without rounding.
        EXPECT_EQ(output.value->channels, input.channels);
    }
    // Every block went to the core, the last one short.
    EXPECT_EQ(core.control().callCount(CoreOpcode::Process), 2 * 13);
}

// Makes one channel per entry of values, each holding that value in all its frames. Whichever
// block is looked at, its first sample then tells which channel of which file it came from.
AudioData Constant(size_t frames, const std::vector<float>& values, double sampleRate = 44100)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    // emplace_back builds the channel in place as a vector of frames samples, all equal to value.
    for (const float value : values)
        audio.channels.emplace_back(frames, value);
    return audio;
}

// Each --sidechain file feeds its side-chain bus, in order, and a file of another channel count
// than its bus (a 4-channel input into a stereo effect) is fitted with a warning saying how.
TEST_F(HostRun, RenderFeedsEachSideChainFileToItsBusAndWarnsOfOtherChannelCounts)
{
    CoreDescription description = EffectDescription();
    // Two side-chain buses, so the cases can give fewer files than buses, just as many, or more.
    description.setUint32(DescriptionField::AuxInputCount, 2);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    core.control().setProcessedChannels(2);
    writeWav(file("in.wav"), StereoRamp(300), SampleFormat::Float32);
    // Four different values, so that the warning about the left-out channels 3 and 4 concerns the
    // 0.3 and 0.4 ones.
    writeWav(file("in4.wav"), Constant(300, {0.1f, 0.2f, 0.3f, 0.4f}), SampleFormat::Float32);
    writeWav(file("mono.wav"), Constant(300, {0.25f}), SampleFormat::Float32);
    writeWav(file("stereo.wav"), Constant(300, {0.5f, -0.75f}), SampleFormat::Float32);
    // Differs from stereo.wav only in its rate. The main input runs at 44100, and that difference
    // alone must be enough for a refusal.
    writeWav(file("48k.wav"), Constant(300, {0.5f, -0.75f}, 48000), SampleFormat::Float32);
    // Built ahead because it contains the scratch path. The message counts the buses from 1, while
    // the index into auxFirst below starts at 0.
    const std::string monoFits = "warning: the side-chain " + file("mono.wav") +
                                 " has 1 channel, side-chain bus 1 takes 2 channels: its one channel feeds every "
                                 "channel of the bus\n";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int exitCode;
        std::vector<std::string> errLines;  // each in the error output
        std::vector<std::vector<float>> sideChainFirst;  // per bus, the first sample of each channel
    };
    // The mono file shows up as 0.25 on both channels of its bus. A bus without a file must still
    // be fed, with silence, so zeros are expected and not a missing bus. Too many files or a wrong
    // rate end the run with exit code 1, and those cases leave the sample list empty.
    const Case cases[] = {
        {"a mono and a stereo file",
         {"--in", file("in.wav"), "--sidechain", file("mono.wav"), "--sidechain", file("stereo.wav")},
         0,
         {monoFits},
         {{0.25f, 0.25f}, {0.5f, -0.75f}}},
        {"one file for two buses",
         {"--in", file("in.wav"), "--sidechain", file("stereo.wav")},
         0,
         {"warning: side-chain bus 2 gets silence: no --sidechain file for it\n"},
         {{0.5f, -0.75f}, {0.0f, 0.0f}}},
        {"a 4-channel input",
         {"--in", file("in4.wav"), "--sidechain", file("stereo.wav"), "--sidechain", file("stereo.wav")},
         0,
         {"warning: the input " + file("in4.wav") +
          " has 4 channels, the main input bus takes 2 channels: channels 3 to 4 are left out\n"},
         {{0.5f, -0.75f}, {0.5f, -0.75f}}},
        {"three files for two buses",
         {"--in", file("in.wav"), "--sidechain", file("stereo.wav"), "--sidechain", file("stereo.wav"), "--sidechain",
          file("stereo.wav")},
         1,
         {"error: 3 --sidechain files for the plug-in's 2 side-chain input buses\n"},
         {}},
        {"a side-chain at another rate",
         {"--in", file("in.wav"), "--sidechain", file("48k.wav")},
         1,
         {"error: the side-chain " + file("48k.wav") + " is at 48000"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"render", module(), "--out", file("out.wav"), "--block", "100"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& line : c.errLines)
            EXPECT_TRUE(Contains(run.err, line)) << line << "\n" << run.err;
        // A file of its bus's channel count is fed without a word.
        EXPECT_FALSE(Contains(run.err, "stereo.wav has")) << run.err;
        // An empty list marks a run that is refused, after which there is no block of its own to
        // look at.
        if (c.sideChainFirst.empty())
            continue;
        // The last of the three blocks of 100 frames. The side-chain files are constant, so its
        // first samples equal those at the start of the files.
        TestCoreBlock block{};
        ASSERT_TRUE(core.control().lastBlock(&block));
        ASSERT_EQ(block.auxInputCount, 2);
        for (size_t bus = 0; bus < c.sideChainFirst.size(); ++bus) {
            // This must hold before the inner loop, which reads exactly two channels from each
            // bus.
            ASSERT_EQ(block.auxChannels[bus], 2) << bus;
            for (size_t channel = 0; channel < 2; ++channel)
                EXPECT_EQ(block.auxFirst[bus][channel], c.sideChainFirst[bus][channel]) << bus << " " << channel;
        }
    }
}

// The layouts asked for on the command line reach the core as its channel format; the output
// file has the output layout's channels, each carrying what the input fed it.
TEST_F(HostRun, RenderAsksForTheLayoutsGivenAndReportsARefusal)
{
    // On top of the stereo layout from EffectDescription, the product now offers mono to stereo
    // and 5.1. 7.1 is not enabled, and the refusal at the end depends on that.
    CoreDescription description = EffectDescription();
    description.setInt32(DescriptionField::MonoToStereoLayout, 1);
    description.setInt32(DescriptionField::Surround51Layout, 1);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    const AudioData stereo = StereoRamp(300);
    AudioData mono = stereo;
    mono.channels.resize(1);
    AudioData surround = stereo;
    // Fills up to six channels with copies of the right one: channel 0 is the left ramp and
    // channels 1 to 5 are the right.
    surround.channels.resize(6, stereo.channels[1]);
    writeWav(file("mono.wav"), mono, SampleFormat::Float32);
    writeWav(file("surround.wav"), surround, SampleFormat::Float32);

    struct Case {
        const char* input;
        const char* inLayout;
        const char* outLayout;
        int32_t code;  // the channel format the core is told
        // One entry for each channel of the output file. From mono to stereo, both outputs carry
        // the single input channel; in 5.1 the six channels come out as they went in.
        std::vector<std::vector<float>> expected;
    };
    // The second case names the same layout by name and by number, as 5.1 and 0x3F are one mask.
    const Case cases[] = {
        {"mono.wav", "mono", "stereo", 1, {mono.channels[0], mono.channels[0]}},
        {"surround.wav", "5.1", "0x3F", 8, surround.channels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inLayout);
        // Without this, the formats found below could still come from the case before.
        core.control().clearJournal();
        const ToolRun run = RunTool({"render", module(), "--in", file(c.input), "--out", file("out.wav"),
                                     "--in-layout", c.inLayout, "--out-layout", c.outLayout});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<TestCoreCall> formats = requests(CoreOpcode::SetSampleRateAndFormat);
        ASSERT_FALSE(formats.empty());
        // The core may be told a format more than once while the module is set up. The last one is
        // in force when rendering starts, so that is the one checked.
        EXPECT_EQ(formats.back().recordAs<SampleRateAndFormatRecord>().channelFormat, c.code);
        const Parsed<AudioData> output = ReadWav(*ReadFileBytes(file("out.wav")).value);
        ASSERT_TRUE(output.ok()) << output.error;
        EXPECT_EQ(output.value->channels, c.expected);
    }

    // --in-layout is left out here, so the input layout follows from the mono file. The message
    // shows both masks: 0x80000 for mono and 0x63f for 7.1.
    const ToolRun refused = RunTool({"render", module(), "--in", file("mono.wav"), "--out", file("out.wav"),
                                     "--out-layout", "7.1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "the plug-in refused the layout 0x80000 in, 0x63f out")) << refused.err;
}

TEST_F(HostRun, RenderSendsSettingsAndNotesToTheCore)
{
    writeWav(file("in.wav"), StereoRamp(4800), SampleFormat::Float32);
    // The bytes spell "0.01 0.05 C4 100": start and length in seconds, then the key and the
    // velocity.
    ASSERT_EQ(WriteFileBytes(file("notes.txt"), {'0', '.', '0', '1', ' ', '0', '.', '0', '5', ' ', 'C', '4', ' ',
                                                  '1', '0', '0', '\n'}),
              "");
    core.control().clearJournal();
    // The block is as long as the file, 4800 frames, so both note events fall into one block and
    // their offsets can be read as positions in the file. The name is written "gain" to show that
    // the case of a title does not matter.
    const ToolRun run = RunTool({"render", module(), "--in", file("in.wav"), "--out", file("out.wav"), "--block", "4800",
                             "--set", "gain=0.75", "--notes", file("notes.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<TestCoreCall> sets = requests(CoreOpcode::SetParameterValue);
    ASSERT_FALSE(sets.empty());
    const auto value = sets.back().recordAs<ParameterValueRecord>();
    EXPECT_EQ(value.index, 0);
    // -24 + 0.75 * 48 = 12, so the core gets the value in its own units and not the normalized
    // one.
    EXPECT_FLOAT_EQ(value.value, 12.0f);  // three quarters of -24..24

    uint32_t words[4] = {};
    uint32_t offsets[4] = {};
    // There is room for four messages but exactly two are expected: the start and the end of the
    // single note.
    ASSERT_EQ(core.control().receivedMidi(words, offsets, 4), 2);
    // Note on and off of C4 at 10 ms and 60 ms of 44.1 kHz.
    EXPECT_EQ(words[0] >> 8, 0x903C64u);
    // 0.01 s * 44100 = 441 frames.
    EXPECT_EQ(offsets[0], 441u);
    // For the note off only the status and the key are checked, and its velocity is left open.
    EXPECT_EQ(words[1] >> 24, 0x80u);
    EXPECT_EQ((words[1] >> 16) & 0xFF, 0x3Cu);
    // The note ends at 0.01 + 0.05 = 0.06 s, and 0.06 * 44100 = 2646.
    EXPECT_EQ(offsets[1], 2646u);
}

// What a tempo-synced core reads: the transport of the last block, and the values applied, printed.
TEST_F(HostRun, RenderSendsTheTransportAskedForAndPrintsWhatItApplied)
{
    // 0.03 s at 48 kHz is 1440 frames, so the last of the three blocks starts 960 frames after the
    // first. With --start 2 that is 96000 + 960 = 96960. When stopped the position does not
    // advance, so the last block still reads 48000.
    const struct {
        std::vector<std::string> options;
        double tempo;
        int32_t playState;
        double lastBlockSample;  // 3 blocks of 480 frames at 48 kHz
        const char* printed;
    } cases[] = {
        {{}, 120, kTransportPlaying, 960, "transport: 120 bpm, 4/4, playing from 0 s (sample 0)\n"},
        {{"--tempo", "90", "--start", "2"}, 90, kTransportPlaying, 96960,
         "transport: 90 bpm, 4/4, playing from 2 s (sample 96000)\n"},
        {{"--tempo", "140", "--start", "1", "--stopped"}, 140, kTransportStopped, 48000,
         "transport: 140 bpm, 4/4, stopped from 1 s (sample 48000)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        core.control().setProcessedChannels(2);
        // Neither --in nor --rate is given, so this also pins the 48 kHz that the expected
        // positions are worked out from.
        std::vector<std::string> args{"render", module(), "--out", file("out.wav"), "--length", "0.03", "--block", "480",
                                      "--set", "Gain=plain:-12"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, c.printed)) << run.out;
        // "plain:-12" is a value in the parameter's own unit: (-12 + 24) / 48 = 0.25 normalized.
        EXPECT_TRUE(Contains(run.out, "set \"Gain\" (id 0) to 0.25 normalized: ")) << run.out;
        TestCoreBlock block{};
        ASSERT_TRUE(core.control().lastBlock(&block));
        EXPECT_EQ(block.transport.tempo, c.tempo);
        EXPECT_EQ(block.transport.playState, c.playState);
        EXPECT_EQ(block.transport.timeSigNumerator, 4);
        EXPECT_EQ(block.transport.projectTimeSamples, c.lastBlockSample);
        // Samples to seconds to quarter notes. In the second case 96960 / 48000 = 2.02 s, and at
        // 90 bpm that is 2.02 * 90 / 60 = 3.03 quarters.
        const double quarters = c.lastBlockSample / 48000 * c.tempo / 60;
        // Allows a few units in the last place, since the module may do the same calculation in
        // another order.
        EXPECT_DOUBLE_EQ(block.transport.projectTimeQuarters, quarters);
        // A 4/4 bar is four quarters long, so the bar start is the position rounded down to a
        // multiple of 4. In all three cases that is 0, as none gets past the first bar.
        EXPECT_EQ(block.transport.barStartQuarters, std::floor(quarters / 4) * 4);
    }
}

TEST_F(HostRun, StateSaveAppliesItsSettingsFirst)
{
    // Drops what the journal held before, so the calls found below belong to this save.
    core.control().clearJournal();
    const ToolRun run = RunTool({"state", "save", module(), file("state.bin"), "--set", "Gain=0.75"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "set \"Gain\" (id 0) to 0.75 normalized: ")) << run.out;
    const std::vector<TestCoreCall> sets = requests(CoreOpcode::SetParameterValue);
    ASSERT_FALSE(sets.empty());
    // 0.75 normalized is 12 dB on the range of -24 .. 24.
    EXPECT_FLOAT_EQ(sets.back().recordAs<ParameterValueRecord>().value, 12.0f);
    // The value went to the core before its state was asked for.
    const std::vector<TestCoreCall> journal = core.journal();
    // Builds a predicate for one opcode. The inner lambda copies the opcode, because it is used
    // after the outer one has returned.
    const auto isOpcode = [](CoreOpcode opcode) {
        return [opcode](const TestCoreCall& call) {
            return call.direction == TestCoreDirection::ToCore && call.opcode == static_cast<int32_t>(opcode);
        };
    };
    const auto set = std::find_if(journal.begin(), journal.end(), isOpcode(CoreOpcode::SetParameterValue));
    // Searches from the back, so saved is the last state transfer while set is the first parameter
    // change.
    const auto saved = std::find_if(journal.rbegin(), journal.rend(), isOpcode(CoreOpcode::StateTransfer));
    ASSERT_NE(saved, journal.rend());
    // rend() - saved - 1 turns the reverse iterator into an index from the front: in a journal of
    // 10 calls, rbegin() gives 10 - 0 - 1 = 9. Both sides are then positions in the same journal
    // and can be compared.
    EXPECT_LT(set - journal.begin(), journal.rend() - saved - 1);
}

TEST_F(HostRun, StateSavedLoadsIntoTheCoreAndSurvivesARoundTrip)
{
    // 250 is above 127, so a byte handled as a signed character somewhere on the way would be
    // noticed.
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 250};
    core.control().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));
    const ToolRun saved = RunTool({"state", "save", module(), file("state.bin")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<uint8_t> bytes = *ReadFileBytes(file("state.bin")).value;
    // The file is longer than the payload because the module writes a header in front of it. The
    // payload must be the tail of the file, unchanged.
    ASSERT_GT(bytes.size(), payload.size());
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), bytes.end() - payload.size()));

    const ToolRun loaded = RunTool({"state", "load", module(), file("state.bin")});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    // The buffer is much larger than the payload, so the size the core reports can be compared
    // before the rest is cut off.
    std::vector<uint8_t> received(64);
    const int32_t size = core.control().receivedState(received.data(), static_cast<int32_t>(received.size()));
    ASSERT_EQ(size, static_cast<int32_t>(payload.size()));
    received.resize(size);
    EXPECT_EQ(received, payload);

    // Needs no file: the command does its own save and load and prints "identical" when the states
    // agree.
    const ToolRun roundtrip = RunTool({"state", "roundtrip", module()});
    EXPECT_EQ(roundtrip.exitCode, 0) << roundtrip.err;
    EXPECT_TRUE(Contains(roundtrip.out, "identical")) << roundtrip.out;
}

// What a state restores is printed: by state load before it renders, and by state dump with the
// file's header. Gain is -24 .. 24 dB; the core answers 6 dB after the load.
TEST_F(HostRun, StateLoadAndDumpPrintTheValuesRestored)
{
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 250};
    core.control().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));
    ASSERT_EQ(RunTool({"state", "save", module(), file("state.bin")}).exitCode, 0);
    const float restored = 6.0f;
    // Overwrites just the value field in the core's answers to GetParameterValue, so the core
    // reports 6 dB whatever the payload says.
    core.control().setRecordBytes(CoreOpcode::GetParameterValue, offsetof(ParameterValueRecord, value), &restored,
                                  sizeof restored);
    // (6 + 24) / 48 = 0.625, with the value in the parameter's own unit after it. Both commands
    // must print these same lines.
    const std::string valueLines = "values: 1 parameters\n  id 0 \"Gain\": 0.625 (6.00 dB)\n";

    const ToolRun loaded = RunTool({"state", "load", module(), file("state.bin")});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    // 18 bytes are the 12 of the header and the 6 of the payload.
    EXPECT_TRUE(Contains(loaded.out, "loaded 18 bytes of state: " + file("state.bin") + "\n" + valueLines)) << loaded.out;

    const ToolRun dumped = RunTool({"state", "dump", module(), file("state.bin")});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // Compares the whole output, so state dump must print the header line and the values and
    // nothing else.
    EXPECT_EQ(dumped.out, file("state.bin") + ": state header: layout id 0x00000000, layout version 0, payload 6 bytes\n" +
                              valueLines);

    // Three bytes without a header of the module. The dump must say so and still describe the
    // file, and not invent header fields for it.
    ASSERT_EQ(WriteFileBytes(file("raw.bin"), {9, 8, 7}), "");
    const ToolRun raw = RunTool({"state", "dump", module(), file("raw.bin")});
    EXPECT_TRUE(Contains(raw.out, file("raw.bin") + ": no state header of the module: 3 bytes the core reads whole\n"))
        << raw.out;
}

// A state file cut short never ends in exit 0 with values shown: whether the core refuses it or
// takes it (and may have read past its end), the run fails naming the cut.
TEST_F(HostRun, StateLoadAndDumpOfACutStateFailAndShowNoValues)
{
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 250};
    core.control().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));
    ASSERT_EQ(RunTool({"state", "save", module(), file("state.bin")}).exitCode, 0);
    std::vector<uint8_t> bytes = *ReadFileBytes(file("state.bin")).value;
    // Takes three bytes off the end. The header is untouched and still names 6 payload bytes, of
    // which 3 are left.
    bytes.resize(bytes.size() - 3);
    ASSERT_EQ(WriteFileBytes(file("cut.bin"), bytes), "");
    const std::string cut = "the state is cut: its header names 6 payload bytes, the file holds 3";
    const uint8_t refuse = 1;
    // The order matters: setRecordBytes stays in effect once it is called, so the run in which the
    // core takes the state has to come first.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        if (refused)
            core.control().setRecordBytes(CoreOpcode::LoadRawState, offsetof(RawStateRecord, failed), &refuse,
                                          sizeof refuse);
        for (const char* action : {"load", "dump"}) {
            const ToolRun run = RunTool({"state", action, module(), file("cut.bin")});
            EXPECT_EQ(run.exitCode, 1) << run.out;
            // A core that accepts the cut state must not turn the run into a success, so the
            // message then says that the core took it.
            EXPECT_TRUE(Contains(run.err, refused ? "refused the state" : cut + ", and the core took it")) << run.err;
            EXPECT_TRUE(Contains(run.err, cut)) << run.err;
            // Values read after such a load could be wrong, so the output must not even begin the
            // list.
            EXPECT_FALSE(Contains(run.out, "values:")) << run.out;
        }
    }
}

TEST_F(HostRun, RefusesBadFilesAndArgumentsWithAReasonAndANonzeroExit)
{
    writeWav(file("in.wav"), StereoRamp(10), SampleFormat::Pcm16);
    // Starts like a WAV file but ends within the header, so the reader must check the length and
    // not only the first letters.
    ASSERT_EQ(WriteFileBytes(file("bad.wav"), {'R', 'I', 'F', 'F', 0, 0}), "");
    // The text is "0 1 Z9 1". Only the key is wrong, and the reason must name it together with its
    // line, counted from 1.
    ASSERT_EQ(WriteFileBytes(file("bad.txt"), {'0', ' ', '1', ' ', 'Z', '9', ' ', '1'}), "");
    ASSERT_EQ(WriteFileBytes(file("garbage.state"), {9, 9, 9}), "");
    struct Case {
        std::vector<std::string> args;
        // 2 stands for a command line that does not parse, 1 for a command that was understood but
        // could not be carried out.
        int exitCode;
        std::string reason;
    };
    // in.wav is also given as a module: it exists but cannot be loaded, which must read
    // differently from a missing file. The rate case asks for 48000 with a 44100 file. The output
    // path in a folder that does not exist must fail, as the tool does not create folders.
    const Case cases[] = {
        {{"scan", file("missing.vst3")}, 1, "does not exist"},
        {{"scan", file("in.wav")}, 1, "cannot load"},
        {{"scan", scratch.utf8()}, 1, "is a folder"},
        {{"render", module(), "--in", file("bad.wav"), "--out", file("o.wav")}, 1, "not a WAV file"},
        {{"render", module(), "--in", file("none.wav"), "--out", file("o.wav")}, 1, "cannot open"},
        {{"render", module(), "--in", file("in.wav"), "--out", file("o.wav"), "--notes", file("bad.txt")}, 1,
         "line 1: the key 'Z9'"},
        {{"render", module(), "--in", file("in.wav"), "--out", file("o.wav"), "--set", "Volume=1"}, 1,
         "no parameter is titled or numbered 'Volume'"},
        {{"render", module(), "--in", file("in.wav"), "--out", file("o.wav"), "--rate", "48000"}, 1,
         "no resampling"},
        {{"render", module(), "--in", file("in.wav"), "--out", scratch.utf8() + "no\\such\\o.wav"}, 1,
         "cannot create"},
        {{"render", module(), "--in", file("in.wav")}, 2, "rendering needs --out"},
        {{"state", "load", module(), file("garbage.state")}, 1, "refused the state"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.reason << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.reason)) << c.reason << "\n" << run.err;
    }
}

// A device name would take the bytes and show no file: each command that writes says so and
// writes nothing, not even the files the command line names before it.
TEST_F(HostRun, RefusesToWriteToAWindowsDeviceNameAndWritesNothing)
{
    // The only file that exists beforehand. The state file and the core named in the cases are
    // never created, so the device name must be noticed before those are opened.
    writeWav(file("in.wav"), StereoRamp(100), SampleFormat::Pcm16);
    // The device name comes in various places and cases, for each option or argument that names a
    // file to write. In the second case the main output is an ordinary name and only --aux-out is
    // refused.
    const struct {
        std::vector<std::string> args;
        const char* device;
    } cases[] = {
        {{"render", module(), "--in", file("in.wav"), "--out", file("aux.wav")}, "AUX"},
        {{"render", module(), "--in", file("in.wav"), "--out", file("main.wav"), "--aux-out", file("Aux.wav")}, "AUX"},
        {{"state", "save", module(), file("nul.state")}, "NUL"},
        {{"state", "load", module(), file("in.state"), "--in", file("in.wav"), "--out", file("com3.wav")}, "COM3"},
        {{"editor", module(), "--seconds", "0", "--screenshot", file("LPT1.png")}, "LPT1"},
        {{"check-core", "core.dll", "--save-states", file("con")}, "CON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun run = RunTool(c.args);
        EXPECT_NE(run.exitCode, 0) << run.out;
        EXPECT_TRUE(Contains(run.err, std::string("names the Windows device ") + c.device)) << run.err;
        EXPECT_FALSE(Contains(run.out, "rendered")) << run.out;
        // main.wav comes before the refused name on its command line. It must not exist
        // afterwards, so the names have to be checked before the first file is written.
        EXPECT_FALSE(ReadFileBytes(file("main.wav")).ok());
    }
}

TEST_F(HostRun, EditorOpensTheViewAtItsSizeAndSavesAScreenshot)
{
    const ToolRun run = RunTool({"editor", module(), "--seconds", "0", "--screenshot", file("shot.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The size is the one EffectDescription gives as the default for the editor.
    EXPECT_TRUE(Contains(run.out, "editor: 320 x 200")) << run.out;
    // The core was asked to build its interface in the window.
    EXPECT_GE(core.control().callCount(CoreOpcode::EditorRequest), 1);
    const Parsed<std::vector<uint8_t>> image = ReadFileBytes(file("shot.bmp"));
    ASSERT_TRUE(image.ok()) << image.error;
    // 54 bytes of BMP headers and 4 bytes for each pixel: 54 + 320 * 200 * 4 = 256054.
    ASSERT_EQ(image.value->size(), 54u + 320u * 200u * 4u);
    EXPECT_EQ((*image.value)[0], 'B');

    // The extension picks the image format, and the upper case here shows that its case is
    // ignored.
    const ToolRun png = RunTool({"editor", module(), "--seconds", "0", "--screenshot", file("shot.PNG")});
    ASSERT_EQ(png.exitCode, 0) << png.err;
    const Parsed<std::vector<uint8_t>> pngImage = ReadFileBytes(file("shot.PNG"));
    ASSERT_TRUE(pngImage.ok()) << pngImage.error;
    // The first byte of a PNG file is not a letter; the three after it spell PNG.
    EXPECT_EQ(std::string(pngImage.value->begin() + 1, pngImage.value->begin() + 4), "PNG");

    // Without --seconds the shot is taken once the view has drawn, and the editor closes. Run
    // aside, so that an editor that stays open until a user closes it fails here.
    const auto shot = std::make_shared<std::promise<ToolRun>>();
    // The promise is shared with the thread. If the wait below times out and the test ends, the
    // thread still owns what it will write to.
    std::future<ToolRun> shotRun = shot->get_future();
    // The arguments are built here, on the test's own thread, and moved along as a copy, so the
    // thread uses nothing of the fixture. It is detached because joining an editor that never
    // closes would hang the test program.
    std::thread([shot, args = std::vector<std::string>{"editor", module(), "--screenshot", file("drawn.png")}] {
        shot->set_value(RunTool(args));
    }).detach();
    // Must come before get(), which would wait without limit.
    ASSERT_EQ(shotRun.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "editor --screenshot without --seconds did not return within 60 s";
    const ToolRun drawn = shotRun.get();
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_TRUE(Contains(drawn.out, "screenshot: " + file("drawn.png") + "\neditor closed after the screenshot\n"))
        << drawn.out;
    const Parsed<std::vector<uint8_t>> drawnImage = ReadFileBytes(file("drawn.png"));
    ASSERT_TRUE(drawnImage.ok()) << drawnImage.error;
    EXPECT_EQ(std::string(drawnImage.value->begin() + 1, drawnImage.value->begin() + 4), "PNG");

    // An extension other than the two supported ones is refused with the choices named, and not
    // written under a misleading name.
    const ToolRun gif = RunTool({"editor", module(), "--seconds", "0", "--screenshot", file("shot.gif")});
    EXPECT_EQ(gif.exitCode, 1);
    EXPECT_TRUE(Contains(gif.err, "written as BMP or PNG")) << gif.err;
}

TEST_F(HostRun, ModuleWithoutFactoryIsReported)
{
    // A null description takes away the one from SetUp: the core can still be loaded but has
    // nothing to say about itself.
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), nullptr);
    const ToolRun run = RunTool({"scan", module()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "gave no factory")) << run.err;
    // From here on the name core means this path and hides the fixture's client, so the scripting
    // above has to come first.
    const std::string core = Util::ToUtf8(TestProgramDirectory().c_str()) + "test_core.dll";
    // The message must separate this from a missing core: the file was found, so the reader should
    // look at the core and not at the path.
    EXPECT_TRUE(Contains(run.err, "its PATH resource \"test_core.dll\" names " + core +
                                      " (the file exists): the core is there but gave no description"))
        << run.err;
}

// A module whose core is missing says where it looked: the files its PATH resource names, in the
// order the module tries them, then the registry values of its short name.
TEST_F(HostRun, AModuleWhoseCoreIsMissingNamesWhereItLooked)
{
    MessageBoxWatcher boxes;  // the module tells the user too, in its own box
    // A name made for this run, so that neither registry key can exist and the expected "no such
    // key" holds on any machine.
    const std::string shortName = RegistrySandbox::UniqueName("NoCore");
    // A copy apart from the one SetUp made, since each case primes it with other resources.
    const std::wstring copy = TestProgramDirectory() + L"host_tool_no_core.vst3";
    const std::string folder = Util::ToUtf8(TestProgramDirectory().c_str());
    struct Case {
        const char* what;
        std::vector<PrimedResource> resources;
        std::string expected;
    };
    // The current user's key is named before the machine's. The same text closes all three cases,
    // because the registry is read whatever the PATH resource gave.
    const std::string registry = "it read the registry: HKEY_CURRENT_USER\\SOFTWARE\\Quorvel\\" + shortName +
                                 ": no such key; HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvel\\" + shortName + ": no such key";
    // A path with folders is tried as written first, and then its bare file name in the program
    // folder, so two files are listed. A resource that names no file and a resource that is absent
    // are reported in different words.
    const Case cases[] = {
        {"a path with folders",
         {{L"QVCORE", L"PATH", TextResourceBytes("C:\\qv-nowhere\\lost_core.dll")},
          {L"QVHOOK", L"SHORTNAME", TextResourceBytes(shortName)}},
         "its PATH resource \"C:\\qv-nowhere\\lost_core.dll\" names C:\\qv-nowhere\\lost_core.dll (no such file), then " +
             folder + "lost_core.dll (no such file); " + registry},
        {"an unprimed module",
         {{L"QVCORE", L"PATH", TextResourceBytes("")}, {L"QVHOOK", L"SHORTNAME", TextResourceBytes(shortName)}},
         "its PATH resource names no file (\"Attempting to load unprimed hook\"); " + registry},
        {"no PATH resource", {{L"QVHOOK", L"SHORTNAME", TextResourceBytes(shortName)}},
         "it has no PATH resource; " + registry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The copy is made anew for each case, so resources of the case before do not carry over.
        ASSERT_TRUE(PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", copy, c.resources, &error)) << error;
        const ToolRun run = RunTool({"scan", Util::ToUtf8(copy.c_str())});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(run.err, "gave no factory, so it found no core it could describe: " + c.expected)) << run.err;
        DeleteFileW(copy.c_str());
    }
}

}  // namespace
