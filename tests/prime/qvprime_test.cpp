// The real qvprime.exe on the real module: what it writes is what the module reads, and a bad
// input leaves no file behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hook_config/loaded_library.h"
#include "prime_checks.h"
#include "prime_options.h"
#include "support/qvprime_run.h"
#include "support/module_primer.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

namespace {

std::wstring HookModule() { return TestProgramDirectory() + L"QvHook.vst3"; }

// The bytes of a resource of the loaded module, or absent when it has none.
std::optional<std::string> ResourceBytes(HMODULE module, const char* type, const char* name)
{
    // FindResourceA takes the name before the type, the reverse of this function's parameters.
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data)
        return std::nullopt;
    // The size comes from the resource, so a closing NUL stays in the string and the comparison
    // with WithNul() can see it.
    return std::string(data, SizeofResource(module, found));
}

// Subfolders are listed by name but not entered. The order is the directory's own, which does not
// matter to callers that expect one entry or none.
std::vector<std::wstring> FolderEntries(const std::wstring& folder)
{
    std::vector<std::wstring> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename().wstring());
    return entries;
}

// A resource text is stored with its closing NUL. Adding the literal "\0" would append nothing,
// because it is read as an empty C string.
std::string WithNul(const std::string& text) { return text + std::string(1, '\0'); }

struct PrimedTexts {
    std::string config;
    std::string shortName;
    std::optional<std::string> corePath;
    std::string url;  // empty when not given, as the resource is
    std::string email;
};

void ExpectPrimedModule(const std::wstring& path, const PrimedTexts& expected)
{
    LoadedLibrary primed = LoadLibraryNamed(path);
    ASSERT_TRUE(primed) << "LoadLibraryW failed, error " << GetLastError();
    EXPECT_EQ(ResourceBytes(primed.get(), "QVHOOK", "CONFIG"), WithNul(expected.config));
    EXPECT_EQ(ResourceBytes(primed.get(), "QVHOOK", "SHORTNAME"), WithNul(expected.shortName));
    EXPECT_EQ(ResourceBytes(primed.get(), "QVHOOK", "URL"), WithNul(expected.url));
    EXPECT_EQ(ResourceBytes(primed.get(), "QVHOOK", "EMAIL"), WithNul(expected.email));
    const std::optional<std::string> expectedPath =
        expected.corePath ? std::optional<std::string>(WithNul(*expected.corePath)) : std::nullopt;
    EXPECT_EQ(ResourceBytes(primed.get(), "QVCORE", "PATH"), expectedPath);
}

TEST(Qvprime, WritesEveryResourceAsTheModuleReadsIt)
{
    ScratchFolder folder;
    const std::wstring out = folder.path() + L"Alpha Synth.vst3";
    const PrimedTexts texts{"FixedChannelConfig:stereo|Media:VST3-Alpha,AU-Beta|CoreConfig:preset=warm",
                            "Alpha Synth", "alpha_core.dll", "https://alpha.example/synth", "help@alpha.example"};
    const QvprimeRun run = RunQvprime({L"--module", HookModule(), L"--out", out, L"--short-name", L"Alpha Synth",
                                       L"--config", Util::ToUtf16(texts.config), L"--core-path", L"alpha_core.dll",
                                       L"--url", L"https://alpha.example/synth", L"--email", L"help@alpha.example"},
                                      folder.path());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(Util::ToUtf8(out.c_str())), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CoreConfig:preset=warm"), std::string::npos) << run.out;
    ExpectPrimedModule(out, texts);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::wstring>{L"Alpha Synth.vst3"});
}

TEST(Qvprime, TextsOfTheLargestSizesFit)
{
    ScratchFolder folder;
    const std::wstring out = folder.path() + L"Product.vst3";
    const std::string config = "FixedChannelConfig:mono|CoreConfig:" + std::string(1023 - 35, 'c');
    // The factory's fields: 255 bytes of URL, 127 of "mailto:" address.
    const PrimedTexts texts{config, std::string(1023, 'n'), "C:/cores/" + std::string(2047 - 9, 'p'),
                            "https://" + std::string(255 - 8, 'u'), std::string(120 - 13, 'e') + "@mail.example"};
    const QvprimeRun run =
        RunQvprime({L"--module", HookModule(), L"--out", out, L"--short-name", Util::ToUtf16(texts.shortName),
                    L"--config", Util::ToUtf16(config), L"--core-path", Util::ToUtf16(*texts.corePath), L"--url",
                    Util::ToUtf16(texts.url), L"--email", Util::ToUtf16(texts.email)},
                   folder.path());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    ExpectPrimedModule(out, texts);
}

// Without a configuration the module falls back to stereo after a message: a warning, not an error.
// Without a core path the module finds its core through the registry: no "PATH" resource.
// Without contacts the factory names none: empty "URL" and "EMAIL".
TEST(Qvprime, OptionalTextsLeftOutWarnAndWriteNoPath)
{
    ScratchFolder folder;
    const std::wstring out = folder.path() + L"Product.vst3";
    const QvprimeRun run =
        RunQvprime({L"--module", HookModule(), L"--out", out, L"--short-name", L"Beta"}, folder.path());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find("warning: Hook config string should contain fixed channel config"), std::string::npos)
        << run.err;
    ExpectPrimedModule(out, {"", "Beta", std::nullopt});
}

TEST(Qvprime, ReplacesAnEarlierOutput)
{
    ScratchFolder folder;
    const std::wstring out = folder.path() + L"Product.vst3";
    // Only the short name differs between the two runs, so finding "Second" shows that the later
    // output replaced the earlier one.
    for (const wchar_t* shortName : {L"First", L"Second"}) {
        const QvprimeRun run = RunQvprime({L"--module", HookModule(), L"--out", out, L"--short-name", shortName,
                                           L"--config", L"FixedChannelConfig:mono"},
                                          folder.path());
        ASSERT_EQ(run.exitCode, 0u) << run.err;
    }
    ExpectPrimedModule(out, {"FixedChannelConfig:mono", "Second", std::nullopt});
}

TEST(Qvprime, HelpPrintsTheUsageAndWritesNothing)
{
    const std::vector<std::vector<std::wstring>> asks = {
        {L"--help"}, {L"-h"}, {L"--module", HookModule(), L"--help", L"--short-name", L"A"}};
    for (const std::vector<std::wstring>& arguments : asks) {
        SCOPED_TRACE(Util::ToUtf8(arguments.back().c_str()));
        ScratchFolder folder;
        const QvprimeRun run = RunQvprime(arguments, folder.path());
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: qvprime --help\n   or: qvprime --module <QvHook.vst3> --out", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--bundle <Product.vst3 folder> --core <core file>"), std::string::npos) << run.out;
        EXPECT_TRUE(FolderEntries(folder.path()).empty());
    }
}

// One refused command line. The message only has to occur somewhere in the standard error text, so
// a warning printed before it does no harm.
struct BadInput {
    const char* what;
    std::vector<std::wstring> options;  // after --module and --out, unless replacesAll
    std::string message;
    bool replacesAll = false;
};

std::wstring Repeated(size_t count, wchar_t letter) { return std::wstring(count, letter); }

// A valid configuration: cases that add to it are refused for the added part alone.
const std::wstring kGoodConfig = L"FixedChannelConfig:stereo";

std::vector<BadInput> BadInputs()
{
    return {
        {"unknown option", {L"--short-name", L"A", L"--name", L"x"}, "error: unknown option --name"},
        {"option without value", {L"--short-name", L"A", L"--core-path"}, "error: option --core-path needs a value"},
        {"option twice", {L"--short-name", L"A", L"--short-name", L"B"}, "error: option --short-name given twice"},
        {"missing short name", {L"--config", kGoodConfig}, "error: missing option --short-name"},
        {"missing module option", {L"--out", L"Product.vst3", L"--short-name", L"A"}, "error: missing option --module",
         true},
        {"missing out option", {L"--module", L"QvHook.vst3", L"--short-name", L"A"}, "error: missing option --out",
         true},
        {"module file missing",
         {L"--module", L"C:\\qv-nowhere\\QvHook.vst3", L"--out", L"OUT", L"--short-name", L"A"},
         "error: module file not found: C:\\qv-nowhere\\QvHook.vst3",
         true},
        {"empty short name", {L"--short-name", L"", L"--config", kGoodConfig}, "error: The short name must not be empty"},
        {"short name too long",
         {L"--short-name", Repeated(1024, L'n'), L"--config", kGoodConfig},
         "error: The short name must be shorter than 1024 bytes"},
        {"empty core path",
         {L"--short-name", L"A", L"--config", kGoodConfig, L"--core-path", L""},
         "error: The core path must not be empty"},
        {"core path too long",
         {L"--short-name", L"A", L"--config", kGoodConfig, L"--core-path", Repeated(2048, L'p')},
         "error: Core path length limit exceeded"},
        {"token without value", {L"--short-name", L"A", L"--config", L"CoreConfig:a:b"},
         "error: Invalid hook config string CoreConfig:a:b\n"},
        {"trailing separator", {L"--short-name", L"A", L"--config", kGoodConfig + L"|"},
         "error: Invalid hook config string \n"},
        {"unknown key", {L"--short-name", L"A", L"--config", kGoodConfig + L"|Colour:red"},
         "error: Invalid hook config string Colour\n"},
        {"bad channel config", {L"--short-name", L"A", L"--config", L"FixedChannelConfig:quad"},
         "error: Invalid hook config fixed channel config quad\n"},
        {"unknown media tag", {L"--short-name", L"A", L"--config", kGoodConfig + L"|Media:VST3-A,xx-B"},
         "error: Invalid hook config media strings VST3-A,xx-B, unknown hook format\n"},
        {"empty media", {L"--short-name", L"A", L"--config", kGoodConfig + L"|Media:"},
         "error: Invalid hook config media strings \n"},
        {"core config too long",
         {L"--short-name", L"A", L"--config", L"CoreConfig:" + Repeated(1024, L'c')},
         "error: Core config string too long: " + std::string(1024, 'c') + "\n"},
        {"bundle without its core", {L"--module", HookModule(), L"--bundle", L"OUT", L"--short-name", L"A"},
         "error: missing option --core", true},
        {"out and bundle", {L"--short-name", L"A", L"--bundle", L"OUT"}, "error: options --out and --bundle exclude each other"},
        {"core without bundle", {L"--short-name", L"A", L"--core", L"core.dll"},
         "error: options --core, --snapshot and --replaces belong to --bundle"},
        {"snapshot without bundle", {L"--short-name", L"A", L"--snapshot"},
         "error: options --core, --snapshot and --replaces belong to --bundle"},
        {"force without bundle", {L"--short-name", L"A", L"--force"},
         "error: option --force belongs to --bundle: only there is the core checked"},
        {"snapshot twice",
         {L"--module", HookModule(), L"--bundle", L"OUT", L"--core", L"c.dll", L"--short-name", L"A", L"--snapshot",
          L"--snapshot"},
         "error: option --snapshot given twice", true},
        {"replaced class identifier not 32 digits",
         {L"--module", HookModule(), L"--bundle", L"OUT", L"--core", L"c.dll", L"--short-name", L"A", L"--config",
          kGoodConfig, L"--replaces", L"0123456789ABCDEF0123456789ABCDEF,0123"},
         "error: A replaced class identifier must be 32 hexadecimal digits: \"0123\"", true},
        {"URL too long",
         {L"--short-name", L"A", L"--config", kGoodConfig, L"--url", L"https://" + Repeated(256 - 8, L'u')},
         "error: The vendor URL must be shorter than 256 bytes"},
        {"e-mail address too long",
         {L"--short-name", L"A", L"--config", kGoodConfig, L"--email", Repeated(121 - 13, L'e') + L"@mail.example"},
         "error: The support e-mail address, with \"mailto:\" before it, must be shorter than 128 bytes"},
        {"configuration too long",
         {L"--short-name", L"A", L"--config", kGoodConfig + L"|CoreConfig:" + Repeated(1024 - 37, L'c')},
         "error: Invalid hook config resource"},
    };
}

TEST(Qvprime, BadInputsAreRefusedWithTheirMessageAndNoOutput)
{
    for (const BadInput& input : BadInputs()) {
        SCOPED_TRACE(input.what);
        // Each case needs a new folder, or a file left by one would also fail the empty-folder
        // check of the next.
        ScratchFolder folder;
        const std::wstring out = folder.path() + L"Product.vst3";
        std::vector<std::wstring> arguments;
        if (!input.replacesAll)
            arguments = {L"--module", HookModule(), L"--out", out};
        for (const std::wstring& option : input.options)
            arguments.push_back(option == L"OUT" ? out : option);
        const QvprimeRun run = RunQvprime(arguments, folder.path());
        EXPECT_TRUE(run.exitCode == 1 || run.exitCode == 2) << run.exitCode;
        EXPECT_NE(run.err.find(input.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // The capture files are already deleted, so this covers partly written and temporary files
        // as well as the output itself.
        EXPECT_TRUE(FolderEntries(folder.path()).empty());
    }
}

// A product copied from another keeps the other's core path all too easily.
TEST(Qvprime, ACorePathNamingAnotherFileIsWarnedAbout)
{
    const struct {
        const char* core;
        const char* corePath;
        bool warned;
    } cases[] = {
        {"build/my_pulse.dll", "C:\\Program Files\\My Company\\My Tremolo\\my_tremolo.dll", true},
        {"build/my_pulse.dll", "C:\\Program Files\\My Company\\My Pulse\\My_Pulse.DLL", false},
        {"Z:\\build\\my_pulse.dll", "my_pulse.dll", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corePath);
        const ParsedArguments parsed = ParsePrimeArguments({"--module", "QvHook.vst3", "--bundle", "P.vst3", "--core",
                                                            c.core, "--short-name", "P", "--config",
                                                            "FixedChannelConfig:stereo", "--core-path", c.corePath});
        ASSERT_TRUE(parsed.options) << parsed.error;
        const PrimeCheck check = CheckPrimeOptions(*parsed.options);
        EXPECT_TRUE(check.errors.empty());
        const std::vector<std::string> expected{
            "The core path names the file my_tremolo.dll, the core is my_pulse.dll: the installer installs it under "
            "the other name"};
        EXPECT_EQ(check.warnings, c.warned ? expected : std::vector<std::string>{});
    }
}

}  // namespace
