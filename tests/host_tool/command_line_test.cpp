// The command line: every subcommand with its options, and clear refusals of wrong ones.
#include <gtest/gtest.h>

#include "command_line.h"

using namespace HostTool;

namespace {

using Args = std::vector<std::string>;

// Each case gives an argument list and the parts of the parsed result that tell the subcommands
// apart. check-core has a test of its own below, since it fills other fields.
TEST(CommandLine, ReadsEverySubcommand)
{
    // The fields hold what ParseCommandLine must produce, with an empty string where the
    // subcommand takes no such file.
    struct Case {
        Args args;
        CommandKind kind;
        std::string module;
        std::string stateFile;
        // Whether the result carries render options. state load shows both: with only a module and
        // a state file it carries none, and with --out and --length after them it does.
        bool renders;
    };
    // An empty argument list is not an error: it parses to Help, the same as --help.
    const Case cases[] = {
        {{}, CommandKind::Help, "", "", false},
        {{"--help"}, CommandKind::Help, "", "", false},
        {{"scan", "a.vst3"}, CommandKind::Scan, "a.vst3", "", false},
        {{"render", "a.vst3", "--in", "i.wav", "--out", "o.wav"}, CommandKind::Render, "a.vst3", "", true},
        {{"state", "save", "a.vst3", "s.bin"}, CommandKind::StateSave, "a.vst3", "s.bin", false},
        {{"state", "load", "a.vst3", "s.fxb"}, CommandKind::StateLoad, "a.vst3", "s.fxb", false},
        {{"state", "load", "a.vst3", "s.bin", "--out", "o.wav", "--length", "2"}, CommandKind::StateLoad, "a.vst3",
         "s.bin", true},
        {{"state", "roundtrip", "a.vst3"}, CommandKind::StateRoundtrip, "a.vst3", "", false},
        {{"state", "dump", "a.vst3", "s.bin"}, CommandKind::StateDump, "a.vst3", "s.bin", false},
        {{"editor", "a.vst3"}, CommandKind::Editor, "a.vst3", "", false},
    };
    for (const Case& c : cases) {
        const Parsed<CommandLine> command = ParseCommandLine(c.args);
        // This has to be an ASSERT, because the lines below dereference command.value, which holds
        // nothing after a refused parse. It ends the whole test, so the cases after a failing one
        // are not tried.
        ASSERT_TRUE(command.ok()) << command.error;
        EXPECT_EQ(command.value->kind, c.kind);
        EXPECT_EQ(command.value->modulePath, c.module);
        EXPECT_EQ(command.value->stateFile, c.stateFile);
        EXPECT_EQ(command.value->render.has_value(), c.renders);
    }
}

TEST(CommandLine, ReadsRenderOptions)
{
    // There is no --in here, so --length is what makes the command acceptable. --set is given
    // twice to show that a repeated option adds an entry and does not replace the first.
    const Parsed<CommandLine> command = ParseCommandLine(
        {"render", "m.vst3", "--out", "o.wav", "--aux-out", "x.wav", "--notes", "n.txt", "--block", "64", "--rate",
         "44100", "--format", "pcm24", "--length", "2.5", "--set", "Gain=-6 dB", "--set", "7=0.25", "--automate",
         "Cut off: 0=0, 1.5=1,2=0.5"});
    ASSERT_TRUE(command.ok()) << command.error;
    // The reference points into command, so command must stay alive as long as render is used.
    const RenderOptions& render = *command.value->render;
    EXPECT_FALSE(render.inputPath);
    EXPECT_EQ(render.outputPath, "o.wav");
    EXPECT_EQ(render.auxOutputPath, "x.wav");
    EXPECT_EQ(render.notesPath, "n.txt");
    EXPECT_EQ(render.blockSize, 64);
    // Exact comparison is fine for the numbers in this test: 44100, 2.5, 1.5 and 0.5 all have
    // exact binary forms.
    EXPECT_EQ(render.sampleRate, 44100.0);
    EXPECT_EQ(render.format, SampleFormat::Pcm24);
    EXPECT_EQ(render.lengthSeconds, 2.5);
    ASSERT_EQ(render.settings.size(), 2u);
    // A setting is split at its '=': "Gain=-6 dB" gives the name "Gain" and the value "-6 dB",
    // with the space and the unit kept. Both halves stay text here, because what they mean depends
    // on the module's parameters, which the parser does not know.
    EXPECT_EQ(render.settings[0].parameter, "Gain");
    EXPECT_EQ(render.settings[0].value, "-6 dB");
    // "7" is kept as text too. Whether it is a parameter's title or its number is settled only
    // once the module is loaded.
    EXPECT_EQ(render.settings[1].parameter, "7");
    EXPECT_EQ(render.settings[1].value, "0.25");
    // One --automate makes one ramp, however many points it lists. The name runs up to the colon
    // and may hold a space, and the spaces after the colon and after a comma are skipped, so "Cut
    // off: 0=0, 1.5=1,2=0.5" gives the points (0, 0), (1.5, 1) and (2, 0.5).
    ASSERT_EQ(render.ramps.size(), 1u);
    EXPECT_EQ(render.ramps[0].parameter, "Cut off");
    ASSERT_EQ(render.ramps[0].points.size(), 3u);
    EXPECT_EQ(render.ramps[0].points[1].seconds, 1.5);
    EXPECT_EQ(render.ramps[0].points[1].value, 1.0);
    EXPECT_EQ(render.ramps[0].points[2].value, 0.5);
}

TEST(CommandLine, ReadsTheTransportAHostWouldSend)
{
    // The first case adds no options and so pins the defaults: 120 bpm, playing, from 0 seconds.
    // The last gives --stopped and then --playing, and the later one holds.
    const struct {
        Args options;
        double tempo;
        bool playing;
        double start;
    } cases[] = {
        {{}, 120, true, 0},
        {{"--tempo", "87.5", "--start", "12.25"}, 87.5, true, 12.25},
        {{"--stopped"}, 120, false, 0},
        {{"--stopped", "--playing", "--tempo", "60"}, 60, true, 0},
    };
    for (const auto& c : cases) {
        // The smallest render command that parses without an input file. The case's options are
        // appended to it, so only they can change the transport.
        Args args{"render", "m.vst3", "--out", "o.wav", "--length", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Parsed<CommandLine> command = ParseCommandLine(args);
        ASSERT_TRUE(command.ok()) << command.error;
        EXPECT_EQ(command.value->render->tempo, c.tempo);
        EXPECT_EQ(command.value->render->playing, c.playing);
        EXPECT_EQ(command.value->render->startSeconds, c.start);
    }
}

// For state save the settings land in stateSettings and not in render options, yet they are split
// the same way as those of render.
TEST(CommandLine, StateSaveTakesSettings)
{
    const Parsed<CommandLine> command =
        ParseCommandLine({"state", "save", "m.vst3", "s.bin", "--set", "Gain=-6 dB", "--set", "Mode=plain:2"});
    ASSERT_TRUE(command.ok()) << command.error;
    ASSERT_EQ(command.value->stateSettings.size(), 2u);
    EXPECT_EQ(command.value->stateSettings[0].parameter, "Gain");
    EXPECT_EQ(command.value->stateSettings[0].value, "-6 dB");
    // The "plain:" prefix stays in the value. The parser does not interpret it, so whoever applies
    // the setting has to.
    EXPECT_EQ(command.value->stateSettings[1].value, "plain:2");
    // Saving a state renders nothing, so render must stay empty even though --set is also a render
    // option.
    EXPECT_FALSE(command.value->render);
}

TEST(CommandLine, ReadsLayoutsByNameOrMask)
{
    // A mask has one bit for each speaker. 0x63F has eight bits set and 0x3000637 has nine, which
    // fits the names 7.1 and 7.0.2. "7.1" and "7.1sdds" both have eight channels but different
    // speakers, so they must not share a mask. "Stereo" shows that case does not matter, "0x637"
    // is read as hexadecimal, and "63" is read as decimal, giving 0x3F.
    const struct {
        const char* text;
        uint64_t mask;
    } cases[] = {{"mono", 0x80000}, {"Stereo", 0x3}, {"5.1", 0x3F}, {"7.1", 0x63F}, {"7.1sdds", 0xFF},
                 {"7.0.2", 0x3000637}, {"9.1", 0x300063F}, {"0x637", 0x637}, {"63", 0x3F}};
    for (const auto& c : cases) {
        const Parsed<CommandLine> command =
            ParseCommandLine({"render", "m.vst3", "--in", "i.wav", "--out", "o.wav", "--out-layout", c.text});
        ASSERT_TRUE(command.ok()) << command.error;
        EXPECT_EQ(command.value->render->outLayout, c.mask) << c.text;
        // Only the output layout was asked for, so the input layout must stay unset and not be
        // copied from it.
        EXPECT_FALSE(command.value->render->inLayout);
    }
    // With both options given, each must reach its own field. Two different layouts are used so
    // that a mix-up would show.
    const Parsed<CommandLine> both = ParseCommandLine(
        {"render", "m.vst3", "--in", "i.wav", "--out", "o.wav", "--in-layout", "mono", "--out-layout", "stereo"});
    ASSERT_TRUE(both.ok()) << both.error;
    EXPECT_EQ(both.value->render->inLayout, 0x80000u);
    EXPECT_EQ(both.value->render->outLayout, 0x3u);
}

// Both values are optional for the editor command, as the plain "editor a.vst3" case above shows.
TEST(CommandLine, ReadsEditorOptions)
{
    const Parsed<CommandLine> command =
        ParseCommandLine({"editor", "m.vst3", "--seconds", "0.5", "--screenshot", "shot.bmp"});
    ASSERT_TRUE(command.ok()) << command.error;
    EXPECT_EQ(command.value->editorSeconds, 0.5);
    EXPECT_EQ(command.value->screenshotPath, "shot.bmp");
}

TEST(CommandLine, ReadsCheckCoreOptions)
{
    const Parsed<CommandLine> command =
        ParseCommandLine({"check-core", "c.dll", "--config", "edition=pro", "--short-name", "Demo Effect"});
    ASSERT_TRUE(command.ok()) << command.error;
    EXPECT_EQ(command.value->kind, CommandKind::CheckCore);
    // modulePath is reused for check-core: it holds the file of the core, not of a plug-in module.
    EXPECT_EQ(command.value->modulePath, "c.dll");
    EXPECT_EQ(command.value->coreConfig, "edition=pro");
    // The name contains a space and arrives as one argument, so it must be kept whole.
    EXPECT_EQ(command.value->shortName, "Demo Effect");

    // A product's hook configuration gives the core its CoreConfig, as the module takes it out.
    const struct {
        // The text is a list of key:value entries separated by '|'. The second case shows that the
        // key is found whatever its case and that spaces around the value are dropped:
        // "coreconfig: trimmed |..." gives "trimmed". Without a CoreConfig entry the result is an
        // empty text and the parse still succeeds.
        const char* hookConfig;
        const char* coreConfig;
    } cases[] = {
        {"FixedChannelConfig:stereo|CoreConfig:edition=pro", "edition=pro"},
        {"coreconfig: trimmed |Media:VST3-Factory Presets", "trimmed"},
        {"FixedChannelConfig:stereo", ""},
    };
    for (const auto& c : cases) {
        const Parsed<CommandLine> hooked = ParseCommandLine({"check-core", "c.dll", "--hook-config", c.hookConfig});
        ASSERT_TRUE(hooked.ok()) << hooked.error;
        EXPECT_EQ(hooked.value->coreConfig, c.coreConfig) << c.hookConfig;
    }
}

// Several cases pin down where a check draws its line. Numbers must be read to their end, so "12x"
// and "0x3z" are refused and not cut to 12 and 0x3. Ramp points must each have a '=' and must not
// go back in time: "1=0,0.5=1" fails because 0.5 comes after 1.
TEST(CommandLine, RefusesWrongCommandLinesWithTheReason)
{
    struct Case {
        Args args;
        // Only a part of the error has to match, so some reasons are short fragments such as
        // "written Name=value". The text around them can change without touching this table.
        const char* reason;
    };
    // When a command line is wrong in more than one way, the case fixes which reason must be
    // named. The one with --notes and --midi has neither --in nor --length, yet the clash must be
    // reported. state load with only --length counts as a render request and is refused for
    // lacking --out. For state save, an option before the file is told apart from a foreign option
    // after it.
    const Case cases[] = {
        {{"play", "m.vst3"}, "unknown command 'play'"},
        {{"scan"}, "scan needs a module file"},
        {{"scan", "m.vst3", "--in", "x"}, "scan takes no options"},
        {{"render", "m.vst3", "--in", "i.wav"}, "rendering needs --out"},
        {{"render", "m.vst3", "--out", "o.wav"}, "without --in, give --length"},
        {{"render", "m.vst3", "--out", "o.wav", "--length"}, "the option --length needs a value"},
        {{"render", "m.vst3", "--out", "o.wav", "--length", "0"}, "invalid value '0' for --length"},
        {{"render", "m.vst3", "--out", "o.wav", "--length", "abc"}, "invalid value 'abc' for --length"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--block", "0"}, "invalid value '0' for --block"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--block", "65537"}, "invalid value '65537' for --block"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--block", "12x"}, "invalid value '12x' for --block"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--rate", "-44100"}, "invalid value '-44100' for --rate"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--format", "mp3"}, "invalid value 'mp3' for --format"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--volume", "2"}, "unknown option --volume"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--set", "Gain"}, "written Name=value"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--set", "=1"}, "written Name=value"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--set", "Gain="}, "written Name=value"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--automate", "Gain"}, "written Name:t0=v0"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--automate", "Gain:0=0,1"}, "written Name:t0=v0"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--automate", "Gain:0=1.5"}, "within 0..1"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--automate", "Gain:1=0,0.5=1"},
         "earlier than the one before"},
        {{"render", "m.vst3", "--out", "o.wav", "--notes", "n", "--midi", "m"}, "either --notes or --midi"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--in-layout", "5.2"}, "invalid value '5.2' for --in-layout"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--out-layout", "0"}, "invalid value '0' for --out-layout"},
        {{"render", "m.vst3", "--out", "o.wav", "--in", "i", "--out-layout", "0x3z"}, "for --out-layout"},
        {{"state"}, "state needs save, load, dump or roundtrip"},
        {{"state", "copy", "m.vst3", "f"}, "unknown state action 'copy'"},
        {{"state", "save", "m.vst3"}, "usage: state save"},
        {{"state", "save", "m.vst3", "f", "--out", "o.wav"},
         "state save takes the state file, then only --set Name=value options (state save <module> <file> --set "
         "Name=value ...), not '--out'"},
        {{"state", "save", "m.vst3", "--set", "Gain=1", "f"},
         "state save takes the state file first, then --set Name=value options"},
        {{"state", "save", "m.vst3", "f", "--set"}, "the option --set needs a value"},
        {{"state", "save", "m.vst3", "f", "--set", "Gain"}, "written Name=value"},
        {{"render", "m.vst3", "--out", "o.wav", "--length", "1", "--tempo", "0"}, "invalid value '0' for --tempo"},
        {{"render", "m.vst3", "--out", "o.wav", "--length", "1", "--tempo"}, "the option --tempo needs a value"},
        {{"render", "m.vst3", "--out", "o.wav", "--length", "1", "--start", "-1"}, "invalid value '-1' for --start"},
        {{"state", "load", "m.vst3", "f", "--length", "1"}, "rendering needs --out"},
        {{"state", "roundtrip"}, "usage: state roundtrip"},
        {{"state", "dump", "m.vst3"}, "usage: state dump <module> <file>"},
        {{"state", "dump", "m.vst3", "f", "--out", "o.wav"}, "usage: state dump <module> <file>"},
        {{"editor", "m.vst3", "--seconds", "-1"}, "for --seconds"},
        {{"editor", "m.vst3", "--screenshot"}, "the option --screenshot needs a value"},
        {{"editor", "m.vst3", "--size", "3"}, "unknown option --size"},
        {{"check-core"}, "check-core needs a core file"},
        {{"check-core", "c.dll", "--config"}, "the option --config needs a value"},
        {{"check-core", "c.dll", "--config", std::string(1024, 'x')}, "--config must be shorter than 1024 bytes"},
        {{"check-core", "c.dll", "--short-name", std::string(1024, 'x')}, "--short-name must be shorter than 1024 bytes"},
        {{"check-core", "c.dll", "--out", "o.wav"}, "unknown option --out"},
        {{"check-core", "c.dll", "--hook-config", "CoreConfig:a:b"}, "--hook-config: Invalid hook config string"},
        {{"check-core", "c.dll", "--config", "a", "--hook-config", "CoreConfig:b"},
         "give the core's text once: --config or --hook-config"},
    };
    // The checks in this loop are EXPECTs, so one wrong message does not hide the cases after it.
    for (const Case& c : cases) {
        const Parsed<CommandLine> command = ParseCommandLine(c.args);
        // The reason doubles as the label of the case, since the arguments themselves are not
        // printed.
        EXPECT_FALSE(command.ok()) << c.reason;
        // If the parse wrongly succeeds and leaves the error empty, this fails as well, because no
        // reason in the table is empty.
        EXPECT_NE(command.error.find(c.reason), std::string::npos) << c.reason << ": " << command.error;
    }
}

}  // namespace
