// qvprime --bundle on a real core: the module info it writes is what the module says when a host
// loads it with the core given, qvhost scan agrees with it and reports a module info that
// disagrees, and no file qvprime did not write is changed or deleted.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "support/qvprime_run.h"
#include "support/module_primer.h"
#include "support/registry_sandbox.h"
#include "support/scratch_folder.h"
#include "util/registry_key.h"
#include "util/utf.h"

namespace {

using Json = nlohmann::json;

// The demo effect's class identifiers, as its scan lists them.
const char kEffectComponentCid[] = "5653544445465844656D6F4566666374";
// The two identifiers differ only in their third byte, 54 for the component and 45 for the
// controller, so mind which one an expectation names.
const char kEffectControllerCid[] = "5653454445465844656D6F4566666374";

// Adds no separator of its own: the directory has to end in one for the name to land inside it.
std::wstring Bin(const wchar_t* name) { return TestProgramDirectory() + name; }

// googletest builds a new fixture for each TEST_F, so every test starts with its own scratch
// folder and short name. Within one test the bundle stays from one priming to the next, which is
// why loops over cases delete it wherever a leftover file or bundle could decide the result.
class QvprimeBundle : public ::testing::Test {
protected:
    std::wstring bundle() const { return folder.path() + L"Demo Effect.vst3"; }
    std::wstring moduleFolder() const { return bundle() + L"\\Contents\\x86_64-win"; }
    // In UTF-8, because the scan takes its path as a narrow string and prints it that way, where a
    // test looks for it again.
    std::string modulePath() const { return Util::ToUtf8((moduleFolder() + L"\\Demo Effect.vst3").c_str()); }
    std::wstring moduleInfoPath() const { return bundle() + L"\\Contents\\Resources\\moduleinfo.json"; }

    QvprimeRun prime(const std::vector<std::wstring>& extra) const { return primeWith(Bin(L"demo_effect.dll"), extra); }

    // Runs qvprime with the options the tests have in common and puts the extra ones behind them.
    // The core is a parameter of its own so that a test can prime from a copy it placed itself;
    // without a --core-path among the extra options the module is left to the registry.
    QvprimeRun primeWith(const std::wstring& core, const std::vector<std::wstring>& extra) const
    {
        std::vector<std::wstring> arguments{L"--module",     Bin(L"QvHook.vst3"),  L"--bundle",
                                            bundle(),        L"--core",            core,
                                            L"--short-name", Util::ToUtf16(shortName), L"--config",
                                            L"FixedChannelConfig:stereo"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunQvprime(arguments, folder.path());
    }

    Json moduleInfo() const
    {
        std::ifstream file(moduleInfoPath().c_str());
        // With exceptions off, text that does not parse gives a discarded value instead of a
        // throw. A module info that could not be opened reads as empty text and ends the same way,
        // so is_discarded() covers both.
        return Json::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, false);
    }

    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before a scan that follows.
    void writeModuleInfo(const Json& info) const { std::ofstream(moduleInfoPath().c_str()) << info.dump(2); }

    std::vector<std::wstring> moduleFolderEntries() const
    {
        // Every entry counts, not only the expected ones: callers compare the whole list, so a
        // file left behind fails a test just as a missing one does.
        std::vector<std::wstring> entries;
        for (const auto& entry : std::filesystem::directory_iterator(moduleFolder()))
            entries.push_back(entry.path().filename().wstring());
        return entries;
    }

    // What one scan gave. The tests expect exit code 0 when module info and module agree, and 1
    // when they disagree or the module info cannot be read.
    struct Scan {
        int exitCode;
        std::string out;
        std::string err;
    };
    Scan scan() const { return scan(modulePath()); }
    Scan scan(const std::string& path) const
    {
        std::ostringstream out;
        std::ostringstream err;
        // The host tool writes to the two string streams given here, so its report and its error
        // text can be checked apart from each other.
        const int exitCode = HostTool::RunHost({"scan", path}, {out, err});
        return {exitCode, out.str(), err.str()};
    }

    // Keeps the order of "Classes", so comparing with a list also checks that the component comes
    // before the controller. The info is const and operator[] cannot add a missing key: "Classes"
    // has to be there.
    static std::vector<std::string> Cids(const Json& info)
    {
        std::vector<std::string> cids;
        for (const Json& item : info["Classes"])
            cids.push_back(item["CID"]);
        return cids;
    }

    // A file of the test's own: the built file copied to a path below the scratch folder.
    std::wstring placeCopy(const wchar_t* built, const std::wstring& path) const
    {
        // The path is relative to the scratch folder, and the folders above the file are made
        // first because CopyFileW does not create them. This also lets a test put a file into the
        // bundle's module folder before qvprime has made any bundle.
        const std::filesystem::path target = folder.path() + path;
        std::filesystem::create_directories(target.parent_path());
        // FALSE lets the copy replace a file of the same name. Loops need that: a core under
        // cores\build lies outside the bundle and is still there from the case before.
        EXPECT_TRUE(CopyFileW(Bin(built).c_str(), target.c_str(), FALSE)) << GetLastError();
        return target.wstring();
    }

    ScratchFolder folder;
    std::string shortName = RegistrySandbox::UniqueName("PrimeBundle");
};

// A file that cannot be opened gives a text of its own rather than empty bytes, so a deleted core
// fails the comparison with its original. Binary mode keeps line ends from being translated.
std::string FileBytes(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string("(no such file)");
}

// Primes once with a snapshot and a replaced identifier, then checks the result from two sides:
// the JSON member by member, and the scan, which compares that JSON with the module itself.
TEST_F(QvprimeBundle, WritesTheModuleInfoTheLoadedModuleAgreesWith)
{
    // The replaced identifier is given half in small letters on purpose; the module info is
    // expected to hold it in capitals throughout.
    const QvprimeRun run =
        prime({L"--core-path", L"demo_effect.dll", L"--snapshot", L"--replaces", L"0123456789abcdef0123456789ABCDEF"});
    // Nothing below means anything without a bundle, so a failed run ends the test here and shows
    // qvprime's own error.
    ASSERT_EQ(run.exitCode, 0u) << run.err;

    const Json info = moduleInfo();
    ASSERT_FALSE(info.is_discarded());
    EXPECT_EQ(info["Name"], "Demo Effect");
    EXPECT_EQ(Cids(info), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
    EXPECT_EQ(info["Classes"][0]["Category"], "Audio Module Class");
    EXPECT_EQ(info["Classes"][1]["Category"], "Component Controller Class");
    EXPECT_EQ(info["Classes"][0]["Name"], "Demo Effect");
    EXPECT_EQ(info["Classes"][1]["Name"], "Demo Effect Controller");
    EXPECT_EQ(info["Factory Info"]["Flags"]["Unicode"], true);
    // One entry links the new component to the list of identifiers it takes over. The controller
    // has no entry.
    EXPECT_EQ(info["Compatibility"], (Json::array({{{"New", kEffectComponentCid},
                                                   {"Old", Json::array({"0123456789ABCDEF0123456789ABCDEF"})}}})));
    // Relative to the bundle folder, as the SDK writes it.
    const std::string snapshot = std::string("Contents/Resources/Snapshots/") + kEffectComponentCid + "_snapshot.png";
    EXPECT_EQ(info["Classes"][0]["Snapshots"], (Json::array({{{"Scale Factor", 1.0}, {"Path", snapshot}}})));
    // The path taken from the module info is followed from the bundle folder, which shows that the
    // named file really is there. A missing file makes file_size throw, and the test fails on that
    // too.
    EXPECT_GT(std::filesystem::file_size(bundle() + L"\\" + Util::ToUtf16(snapshot)), 0u);
    // A bare core file name: the core belongs in the bundle beside the module.
    EXPECT_EQ(moduleFolderEntries(), (std::vector<std::wstring>{L"Demo Effect.vst3", L"demo_effect.dll"}));

    const Scan scanned = scan();
    EXPECT_EQ(scanned.exitCode, 0) << scanned.err;
    // The line end belongs to the search text, so the count is the last thing on the line.
    EXPECT_NE(scanned.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << scanned.out;
    // The bundle folder, as hosts and the SDK's tools take it, stands for the module inside.
    const Scan bundleScanned = scan(Util::ToUtf8(bundle().c_str()));
    EXPECT_EQ(bundleScanned.exitCode, 0) << bundleScanned.err;
    // The bundle folder went in, and the path of the module inside has to come out: that shows
    // what the scan resolved it to.
    EXPECT_NE(bundleScanned.out.find("module: " + modulePath() + "\n"), std::string::npos) << bundleScanned.out;
    EXPECT_NE(bundleScanned.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << bundleScanned.out;
}

// The options to prime with and the two texts the module info must then hold. The address goes in
// bare and comes back with "mailto:" in front.
struct Contacts {
    const char* what;
    std::vector<std::wstring> options;
    const char* url;
    const char* email;
};

// The factory's contacts are the product's, in the module info as the module reports them.
TEST_F(QvprimeBundle, ModuleInfoNamesTheContactsGivenOrNone)
{
    // Without the options both members are still there, as empty texts.
    const Contacts cases[] = {
        {"none given", {}, "", ""},
        {"both given", {L"--url", L"https://demo.example/effect", L"--email", L"help@demo.example"},
         "https://demo.example/effect", "mailto:help@demo.example"},
    };
    // The bundle of the first case is left in place, so the second one also shows that priming
    // over an existing bundle replaces the contacts in it.
    for (const Contacts& contacts : cases) {
        SCOPED_TRACE(contacts.what);
        std::vector<std::wstring> extra{L"--core-path", L"demo_effect.dll"};
        extra.insert(extra.end(), contacts.options.begin(), contacts.options.end());
        ASSERT_EQ(prime(extra).exitCode, 0u);
        const Json info = moduleInfo();
        EXPECT_EQ(info["Factory Info"]["URL"], contacts.url);
        EXPECT_EQ(info["Factory Info"]["E-Mail"], contacts.email);
        // The module is asked as well: contacts written only to the JSON would make the two
        // disagree.
        const Scan scanned = scan();
        EXPECT_NE(scanned.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << scanned.out;
    }
}

// Takes a module info that agrees, spoils it in two ways at once and expects both to be named in
// one report; then replaces it with JSON that is no full module info.
TEST_F(QvprimeBundle, ScanReportsAModuleInfoThatDisagrees)
{
    ASSERT_EQ(prime({L"--core-path", L"demo_effect.dll"}).exitCode, 0u);
    Json info = moduleInfo();
    // One member changed in the component's class and the whole controller class removed: the
    // first has to be reported as a difference, the second as a missing class.
    info["Classes"][0]["Sub Categories"] = Json::array({"Fx"});
    info["Classes"].erase(1);
    writeModuleInfo(info);

    const Scan scanned = scan();
    EXPECT_EQ(scanned.exitCode, 1);
    EXPECT_NE(scanned.out.find("  disagrees with the module:\n"), std::string::npos) << scanned.out;
    // The text stops before the module's own value, so the test does not depend on which sub
    // categories the demo effect has.
    EXPECT_NE(scanned.out.find(std::string("    class ") + kEffectComponentCid +
                               " \"Sub Categories\": module info says [\"Fx\"], the module says"),
              std::string::npos)
        << scanned.out;
    EXPECT_NE(scanned.out.find(std::string("    class ") + kEffectControllerCid +
                               " (\"Demo Effect Controller\") is missing from the module info"),
              std::string::npos)
        << scanned.out;
    // The details go to the normal output, the short verdict to the error output.
    EXPECT_NE(scanned.err.find("module info disagrees"), std::string::npos) << scanned.err;

    // This is valid JSON and even has the right name, but the members a module info needs are not
    // there. It has to be called unreadable, with the first missing member named, rather than
    // compared.
    writeModuleInfo(Json{{"Name", "Demo Effect"}});
    const Scan unreadable = scan();
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.out.find("  unreadable: module info: \"Version\" is missing"), std::string::npos)
        << unreadable.out;
}

// Module info in the style of the SDK's own writer: a comma after every member and item, and the
// keys it leaves out when they are empty left out.
std::string SdkStyle(const Json& value, const std::string& indent = "")
{
    // Items stand two spaces deeper than the bracket that holds them, and the closing bracket
    // returns to the outer indent. A list with the one item "Fx" becomes an opening bracket, an
    // indented "Fx" with a comma, and the closing bracket, each on its own line.
    const std::string inner = indent + "  ";
    if (value.is_object()) {
        std::string text = "{\n";
        for (auto item = value.begin(); item != value.end(); ++item) {
            const bool leftOutWhenEmpty =
                item.key() == "Compatibility" || item.key() == "Sub Categories" || item.key() == "Snapshots";
            // Only these three keys can vanish, and only when empty; any other empty member is
            // still written. Dumping the key as JSON gives it its quotes and escapes.
            if (!(leftOutWhenEmpty && item->empty()))
                text += inner + Json(item.key()).dump() + ": " + SdkStyle(*item, inner) + ",\n";
        }
        return text + indent + "}";
    }
    // The comma after the last item is what strict JSON forbids, so a scan that parsed this text
    // strictly would fail on it.
    if (value.is_array()) {
        std::string text = "[\n";
        for (const Json& item : value)
            text += inner + SdkStyle(item, inner) + ",\n";
        return text + indent + "]";
    }
    // Numbers, texts, booleans and null have no members and are written as they are.
    return value.dump();
}

// Rewrites qvprime's own module info in the other style. The content is the same, so the scan has
// to agree; then one changed version shows that it still compares after reading this style.
TEST_F(QvprimeBundle, ScanReadsModuleInfoAsTheSdksToolWritesIt)
{
    ASSERT_EQ(prime({L"--core-path", L"demo_effect.dll"}).exitCode, 0u);
    const Json written = moduleInfo();
    const std::string sdkStyle = SdkStyle(written);
    // No replaced identifier was given, so "Compatibility" is empty and must be gone from the
    // text. Otherwise the scan below would not be tested on a left-out key.
    ASSERT_EQ(sdkStyle.find("\"Compatibility\""), std::string::npos);
    std::ofstream(moduleInfoPath().c_str()) << sdkStyle;
    const Scan agreeing = scan();
    EXPECT_EQ(agreeing.exitCode, 0) << agreeing.out;
    EXPECT_NE(agreeing.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << agreeing.out;

    // Starts again from the parsed original, so the version is the only difference. It sits in the
    // second class, which shows the comparison goes past the first.
    Json changed = written;
    changed["Classes"][1]["Version"] = "0.9";
    std::ofstream(moduleInfoPath().c_str()) << SdkStyle(changed);
    const Scan disagreeing = scan();
    EXPECT_EQ(disagreeing.exitCode, 1);
    // Only the module info's side is pinned down; the version the module reports may change
    // without touching this test.
    EXPECT_NE(disagreeing.out.find(std::string("    class ") + kEffectControllerCid + " \"Version\": module info says \"0.9\""),
              std::string::npos)
        << disagreeing.out;
}

// Module info that an earlier qvprime wrote: class vendors left empty for the factory's, snapshots
// named relative to Contents\Resources.
TEST_F(QvprimeBundle, ScanReadsModuleInfoOfTheEarlierForm)
{
    // The snapshot option is needed here: without a snapshot there is no path to turn into the
    // earlier form.
    ASSERT_EQ(prime({L"--core-path", L"demo_effect.dll", L"--snapshot"}).exitCode, 0u);
    Json info = moduleInfo();
    for (Json& item : info["Classes"])
        item["Vendor"] = "";
    const std::string snapshot = std::string("Snapshots/") + kEffectComponentCid + "_snapshot.png";
    // The same picture as before, now named from Contents\Resources instead of from the bundle
    // folder. The file itself does not move.
    info["Classes"][0]["Snapshots"][0]["Path"] = snapshot;
    writeModuleInfo(info);
    const Scan earlier = scan();
    EXPECT_EQ(earlier.exitCode, 0) << earlier.out;
    EXPECT_NE(earlier.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << earlier.out;

    // Relative to Contents, this fits neither accepted form: from the bundle folder and from
    // Contents\Resources alike it leads to no file. Accepting two forms must not mean accepting
    // any path.
    info["Classes"][0]["Snapshots"][0]["Path"] = "Resources/" + snapshot;
    writeModuleInfo(info);
    const Scan missing = scan();
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("snapshot \"Resources/" + snapshot + "\" is missing from the bundle"), std::string::npos)
        << missing.out;
}

// A core named with folders is installed there, not in the bundle.
// A --core relative to the working folder is that folder's file, not one of the same name beside
// the module: here the synth lies in the working folder as demo_effect.dll, and the effect beside
// the module qvprime primes.
TEST_F(QvprimeBundle, ACoreGivenRelativeToTheWorkingFolderIsTheOneDescribed)
{
    // Once as a bare file name and once with folders, since a bare name is the one most easily
    // taken for the file beside the module.
    for (const std::wstring relative : {std::wstring(L"demo_effect.dll"), std::wstring(L"cores\\build\\demo_effect.dll")}) {
        SCOPED_TRACE(Util::ToUtf8(relative.c_str()));
        const std::wstring core = placeCopy(L"demo_synth.dll", relative);
        // The first priming names the core by its full path, which leaves no doubt about the file.
        // Its class identifiers are the measure for the relative run below.
        ASSERT_EQ(primeWith(core, {L"--core-path", L"C:\\qv-nowhere\\demo_effect.dll"}).exitCode, 0u);
        const std::vector<std::string> expected = Cids(moduleInfo());
        ASSERT_FALSE(expected.empty());
        // The measure must not contain the effect's component, or the check below could not tell
        // the two cores apart.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), kEffectComponentCid), 0);

        // Spelled out in full because the fixture's helper does not pass on a working folder. Only
        // the core's path differs from the priming above.
        std::vector<std::wstring> arguments{L"--module", Bin(L"QvHook.vst3"), L"--bundle", bundle(), L"--core", relative,
                                            L"--short-name", Util::ToUtf16(shortName), L"--config",
                                            L"FixedChannelConfig:stereo", L"--core-path", L"C:\\qv-nowhere\\demo_effect.dll"};
        const QvprimeRun run = RunQvprime(arguments, folder.path(), folder.path());
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(Cids(moduleInfo()), expected);
        // Describing the core must not have changed the file it was read from.
        EXPECT_EQ(FileBytes(core), FileBytes(Bin(L"demo_synth.dll")));
    }
}

// The path names a folder that is not the bundle's, so the module folder may hold the module
// alone, while the module info still describes the core that was given.
TEST_F(QvprimeBundle, ACoreForAPathWithFoldersStaysOutOfTheBundle)
{
    const QvprimeRun run = prime({L"--core-path", L"C:\\qv-nowhere\\Demo\\demo_effect.dll"});
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
    EXPECT_EQ(moduleFolderEntries(), std::vector<std::wstring>{L"Demo Effect.vst3"});
}

// Where --core lies, below the scratch folder.
const std::wstring kInTheBundle = L"Demo Effect.vst3\\Contents\\x86_64-win\\demo_effect.dll";
const std::wstring kBesideTheBundle = L"demo_effect.dll";
// Shares no folder with the bundle or with the place beside it.
const std::wstring kElsewhere = L"cores\\build\\demo_effect.dll";
// Stands for --core's own full path as --core-path.
const std::wstring kTheCoreItself = L"<core>";

// One place for the core, one way for the module to find it, and what the module folder must hold
// when qvprime is done.
struct CorePlacement {
    const char* what;
    std::wstring core;
    // No value leaves --core-path out altogether, so the module goes by the registry.
    std::optional<std::wstring> corePath;
    std::vector<std::wstring> moduleFolderEntries;  // afterwards
};

// Whatever the "PATH" and wherever --core lies, the vendor's core is there afterwards as it was,
// and the module info describes it.
TEST_F(QvprimeBundle, NeverDeletesOrChangesTheCoreItWasGiven)
{
    const std::wstring bare = L"demo_effect.dll";
    const std::wstring folders = L"C:\\qv-nowhere\\Demo\\demo_effect.dll";
    const std::vector<std::wstring> moduleOnly{L"Demo Effect.vst3"};
    const std::vector<std::wstring> moduleAndCore{L"Demo Effect.vst3", L"demo_effect.dll"};
    // The rule behind the last column: the core is in the module folder afterwards if it lay there
    // before or if the path is a bare file name. In the other cases the module stands alone.
    const std::vector<CorePlacement> placements = {
        {"in the bundle, bare file name", kInTheBundle, bare, moduleAndCore},
        {"in the bundle, path with folders", kInTheBundle, folders, moduleAndCore},
        {"in the bundle, registry", kInTheBundle, std::nullopt, moduleAndCore},
        {"in the bundle, at the path", kInTheBundle, kTheCoreItself, moduleAndCore},
        {"beside the bundle, bare file name", kBesideTheBundle, bare, moduleAndCore},
        {"beside the bundle, path with folders", kBesideTheBundle, folders, moduleOnly},
        {"beside the bundle, registry", kBesideTheBundle, std::nullopt, moduleOnly},
        {"elsewhere, bare file name", kElsewhere, bare, moduleAndCore},
        {"elsewhere, path with folders", kElsewhere, folders, moduleOnly},
        {"elsewhere, registry", kElsewhere, std::nullopt, moduleOnly},
        {"elsewhere, at the path", kElsewhere, kTheCoreItself, moduleOnly},
    };
    // Read once from the build folder, not from the copies, which are what qvprime might touch.
    const std::string built = FileBytes(Bin(L"demo_effect.dll"));
    for (const CorePlacement& placement : placements) {
        SCOPED_TRACE(placement.what);
        // Has to come before the copy is placed: in the first four cases the core lies inside the
        // bundle and would be deleted with it. It also keeps files of the case before out of the
        // module folder.
        std::filesystem::remove_all(bundle());
        const std::wstring core = placeCopy(L"demo_effect.dll", placement.core);
        std::vector<std::wstring> extra;
        // The full path of the copy is known only now, so the table holds a marker that is
        // replaced here.
        if (placement.corePath)
            extra = {L"--core-path", *placement.corePath == kTheCoreItself ? core : *placement.corePath};

        const QvprimeRun run = primeWith(core, extra);
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        // Compared as a truth value, so a failure prints this sentence and not two whole binaries.
        EXPECT_TRUE(FileBytes(core) == built) << "the core given was changed or deleted";
        EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
        EXPECT_EQ(moduleFolderEntries(), placement.moduleFolderEntries);
    }
}

// A file in the bundle that merely shares the core's name, where the module does not load its
// core from, is no file of qvprime's.
TEST_F(QvprimeBundle, LeavesAFileInTheBundleThatIsNotTheCore)
{
    // The synth under the effect's file name: had qvprime overwritten or cleared it as its own,
    // the bytes would no longer match.
    const std::wstring other = placeCopy(L"demo_synth.dll", kInTheBundle);
    const QvprimeRun run = prime({L"--core-path", L"C:\\qv-nowhere\\Demo\\demo_effect.dll"});
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(FileBytes(other) == FileBytes(Bin(L"demo_synth.dll")));
}

// A place where the module would find an older core, and the path it is primed with.
struct StaleCore {
    const char* what;
    std::optional<std::wstring> stalePath;  // a file below the scratch folder, or the registry
    std::wstring corePath;                  // "<core>": the stale file's own path; empty: none
};

// An older core where the module would look first (installed at its "PATH", in the bundle, named
// by the registry) is not what the module info describes: the core given is. An installed file
// stays as it was.
TEST_F(QvprimeBundle, DescribesTheCoreGivenNotOneFoundWhereTheModuleLooks)
{
    // The synth plays the older core in each case and the effect is the one given, so the class
    // identifiers in the module info show which of the two was described.
    const std::vector<StaleCore> cases = {
        {"installed at the path", L"installed\\Demo\\demo_effect.dll", kTheCoreItself},
        {"in the bundle under the bare file name", kInTheBundle, L"demo_effect.dll"},
        {"named by the registry", std::nullopt, L""},
    };
    const std::string synth = FileBytes(Bin(L"demo_synth.dll"));
    for (const StaleCore& stale : cases) {
        SCOPED_TRACE(stale.what);
        // Clears what the case before left in the bundle. It must come before the stale core is
        // placed, which in the second case lies inside it.
        std::filesystem::remove_all(bundle());
        RegistrySandbox sandbox("SOFTWARE\\Quorvel\\" + shortName);
        std::vector<std::wstring> extra;
        std::wstring staleFile;
        if (stale.stalePath) {
            staleFile = placeCopy(L"demo_synth.dll", *stale.stalePath);
            extra = {L"--core-path", stale.corePath == kTheCoreItself ? staleFile : stale.corePath};
        } else {
            // No --core-path is given in this case, so this value is the one the module would
            // follow.
            sandbox.setText(HKEY_CURRENT_USER, {}, "CorePath", Util::ToUtf8(Bin(L"demo_synth.dll").c_str()));
        }

        // The core given lies under cores\build, where none of the three cases makes the module
        // look.
        const QvprimeRun run = primeWith(placeCopy(L"demo_effect.dll", kElsewhere), extra);
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
        // Only the installed file is compared. Under the bare file name the core given belongs in
        // the bundle itself, so the older one there does not have to stay.
        if (stale.corePath == kTheCoreItself)
            EXPECT_TRUE(FileBytes(staleFile) == synth) << "the installed core was changed";
    }
}

// The fault makes broken_core.dll hand out the text; the message is the part of the error output
// that must name it.
struct ForeignText {
    const char* fault;
    std::string message;
};

// Module info is UTF-8: a core's text that is not is named, with the field to change, and the
// bundle is not written at all.
TEST_F(QvprimeBundle, RefusesACoreTextThatIsNotUtf8AndWritesNothing)
{
    // The doubled backslash means the message spells the bad byte out as \xFC or \xE4 instead of
    // passing it on raw. The first case also pins the start of the line with the bundle's path.
    const std::vector<ForeignText> cases = {
        {"latin1-vendor", "error: " + Util::ToUtf8(bundle().c_str()) +
                              ": the core's vendor name is not UTF-8: \"M\\xFCller Audio\" (module info "
                              "\"Factory Info\" \"Vendor\")"},
        {"latin1-name", "the core's plug-in name is not UTF-8: \"Broken G\\xE4in\" (module info class 0 \"Name\")"},
    };
    for (const ForeignText& text : cases) {
        SCOPED_TRACE(text.fault);
        // One --config argument carries two settings parted by a bar: the channel format and the
        // fault the core is to show.
        const QvprimeRun run = RunQvprime(
            {L"--module", Bin(L"QvHook.vst3"), L"--bundle", bundle(), L"--core", Bin(L"broken_core.dll"),
             L"--short-name", Util::ToUtf16(shortName), L"--core-path", L"broken_core.dll", L"--config",
             L"FixedChannelConfig:stereo|CoreConfig:fault=" + Util::ToUtf16(text.fault)},
            folder.path());
        EXPECT_EQ(run.exitCode, 1u) << run.err;
        EXPECT_NE(run.err.find(text.message), std::string::npos) << run.err;
        // Since nothing is written, the next case needs no clearing up and starts without a bundle
        // too.
        EXPECT_FALSE(std::filesystem::exists(bundle()));
    }
}

struct EarlierValue {
    const char* what;
    const char* corePath;  // null: no key at all before
};

// Without a "PATH" resource the module reads CorePath below the current user: priming neither
// creates nor changes it.
TEST_F(QvprimeBundle, ARegistryCorePathIsLeftAsItWas)
{
    // Both starting states matter: a missing key must not appear, and an existing value must not
    // change.
    for (const EarlierValue& earlier : {EarlierValue{"no key before", nullptr},
                                        EarlierValue{"an installed product's value", "C:\\Installed\\core.dll"}}) {
        SCOPED_TRACE(earlier.what);
        const std::string key = "SOFTWARE\\Quorvel\\" + shortName;
        // Set up only for the case that starts with a value; the other one has to run with no key
        // there at all.
        std::optional<RegistrySandbox> sandbox;
        if (earlier.corePath) {
            sandbox.emplace(key);
            sandbox->setText(HKEY_CURRENT_USER, {}, "CorePath", earlier.corePath);
        }
        // No --core-path, so the bundle's module depends on the registry to find its core.
        const QvprimeRun run = prime({});
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
        if (earlier.corePath) {
            // Type and raw bytes are both checked, since a value written back with another type
            // would no longer be the one that was there.
            const auto [type, bytes] = sandbox->value(HKEY_CURRENT_USER, {}, "CorePath");
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(Util::ToUtf8(reinterpret_cast<const wchar_t*>(bytes.data())), earlier.corePath);
        } else {
            // The key itself must be missing, not merely its value.
            EXPECT_FALSE(Util::OpenRegistryKey(HKEY_CURRENT_USER, Util::ToUtf16(key), KEY_READ));
            // Clears up if the expectation above failed and a key was left. With no key there the
            // call only returns an error, which is ignored.
            RegDeleteTreeW(HKEY_CURRENT_USER, Util::ToUtf16(key).c_str());
        }
    }
}

// The module is given as its own core: a real library that loads but lacks the entry a core must
// export. The error has to name that entry, and no bundle may exist.
TEST_F(QvprimeBundle, ACoreWithoutTheEntryIsRefusedBeforeAnythingIsWritten)
{
    const QvprimeRun run = RunQvprime({L"--module", Bin(L"QvHook.vst3"), L"--bundle", bundle(), L"--core",
                                       Bin(L"QvHook.vst3"), L"--short-name", L"X", L"--core-path", L"core.dll"},
                                      folder.path());
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.err.find("does not export PluginCoreCallback"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(bundle()));
}

}  // namespace

namespace {

// Runs one core with different faults through the outcomes check-core can lead to: refused,
// forced, passed, crashed in a block, and crashed while being described. The last is refused even
// with --force.
TEST_F(QvprimeBundle, ACoreThatFailsCheckCoreIsRefusedUnlessForced)
{
    // The fault travels in the core's own configuration, so the same library and command line
    // serve all the cases and the fault alone decides the outcome.
    const auto primeBroken = [&](const wchar_t* fault, std::vector<std::wstring> extra) {
        std::vector<std::wstring> arguments{L"--module", Bin(L"QvHook.vst3"), L"--bundle", bundle(), L"--core",
                                            Bin(L"broken_core.dll"), L"--short-name", L"Broken", L"--core-path",
                                            L"broken_core.dll", L"--config",
                                            std::wstring(L"FixedChannelConfig:stereo|CoreConfig:fault=") + fault};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunQvprime(arguments, folder.path());
    };
    const QvprimeRun refused = primeBroken(L"no-controller", {});
    EXPECT_EQ(refused.exitCode, 1u) << refused.out;
    EXPECT_NE(refused.err.find("the core fails qvhost check-core; mend it, or give --force"), std::string::npos)
        << refused.err;
    // The reason is repeated in the error output, so someone who reads only that still learns
    // which check failed.
    EXPECT_NE(refused.err.find("FAIL edit controller: 2 parameters but no edit controller"), std::string::npos)
        << refused.err;
    // Each line was shown as check-core knew it, before the refusal.
    EXPECT_NE(refused.out.find("check-core: FAIL edit controller: 2 parameters but no edit controller"),
              std::string::npos)
        << refused.out;
    EXPECT_FALSE(std::filesystem::exists(bundle()));

    // The line comes as check-core knew it, ahead of what qvprime wrote after the check.
    const QvprimeRun forced = primeBroken(L"no-controller", {L"--force"});
    EXPECT_EQ(forced.exitCode, 0u) << forced.err;
    // Both texts are in one captured output, so their offsets give the order in which they were
    // written.
    const size_t failLine = forced.out.find("check-core: FAIL edit controller");
    EXPECT_NE(failLine, std::string::npos) << forced.out;
    EXPECT_LT(failLine, forced.out.find("Wrote the bundle ")) << forced.out;
    EXPECT_NE(forced.out.find("check-core: the core failed, primed all the same (--force)"), std::string::npos)
        << forced.out;
    EXPECT_TRUE(std::filesystem::exists(moduleInfoPath()));

    // The forced run left a bundle. Without this the next run would be writing over it rather than
    // starting afresh.
    std::filesystem::remove_all(bundle());
    // The same core without a fault passes, which shows that the refusals come from the faults and
    // not from this set-up.
    const QvprimeRun passed = primeBroken(L"none", {});
    EXPECT_EQ(passed.exitCode, 0u) << passed.err;
    EXPECT_NE(passed.out.find("check-core: the core passed"), std::string::npos) << passed.out;

    // A core that crashes in a block takes only check-core's worker with it: qvprime names the
    // check, refuses, and with --force makes the bundle all the same.
    std::filesystem::remove_all(bundle());
    // Used for both runs: the refusal repeats it in the error output, the forced run shows it
    // behind "check-core: " in the normal output.
    const std::string crashLine = "FAIL moving buffers: the core crashed in Process: access violation";
    const QvprimeRun crashRefused = primeBroken(L"keeps-side-chain-pointer", {});
    EXPECT_EQ(crashRefused.exitCode, 1u) << crashRefused.out << crashRefused.err;
    EXPECT_NE(crashRefused.err.find(crashLine), std::string::npos) << crashRefused.err;
    EXPECT_FALSE(std::filesystem::exists(bundle()));
    const QvprimeRun crashForced = primeBroken(L"keeps-side-chain-pointer", {L"--force"});
    EXPECT_EQ(crashForced.exitCode, 0u) << crashForced.out << crashForced.err;
    EXPECT_NE(crashForced.out.find("check-core: " + crashLine), std::string::npos) << crashForced.out;
    EXPECT_TRUE(std::filesystem::exists(moduleInfoPath()));

    // One that crashes when described would crash qvprime itself writing the module info.
    std::filesystem::remove_all(bundle());
    // Given --force from the start, since the point is that forcing does not help here.
    const QvprimeRun undescribable = primeBroken(L"crashes-when-described", {L"--force"});
    EXPECT_EQ(undescribable.exitCode, 1u) << undescribable.out << undescribable.err;
    EXPECT_NE(undescribable.err.find("the core crashes or does not return when it is loaded, described, opened or "
                                     "unloaded"),
              std::string::npos)
        << undescribable.err;
    EXPECT_NE(undescribable.err.find("check-core: FAIL load: the core crashed in Describe: access violation"),
              std::string::npos)
        << undescribable.err;
    // The refusal has to come before any file is written, so not even a half-made bundle may be
    // found.
    EXPECT_FALSE(std::filesystem::exists(bundle()));
}

}  // namespace

namespace {

// The demo effect offers Stereo first: a product fixed to mono starts each instance in a format
// its buses do not have.
TEST_F(QvprimeBundle, WarnsWhenInstancesStartInAnotherFormatThanTheirBuses)
{
    // The demo effect's first layout is Stereo, so a product fixed to stereo matches its buses and
    // gets no warning, while one fixed to mono does.
    const struct {
        const wchar_t* config;
        bool warned;
    } cases[] = {{L"FixedChannelConfig:stereo", false}, {L"FixedChannelConfig:mono", true}};
    // The whole text is compared, down to the setting it advises, so a change of wording has to be
    // made here as well.
    const std::string warning =
        "warning: FixedChannelConfig:mono starts every instance in Mono, but its buses start in Stereo, the first "
        "layout the core offers: until the host sets an arrangement, the core is handed a format the buses do not "
        "have; give FixedChannelConfig:stereo";
    for (const auto& c : cases) {
        SCOPED_TRACE(Util::ToUtf8(c.config));
        std::filesystem::remove_all(bundle());
        const std::vector<std::wstring> arguments{L"--module",     Bin(L"QvHook.vst3"),     L"--bundle",
                                                  bundle(),        L"--core",               Bin(L"demo_effect.dll"),
                                                  L"--short-name", Util::ToUtf16(shortName), L"--config",
                                                  c.config,        L"--core-path",          L"demo_effect.dll"};
        const QvprimeRun run = RunQvprime(arguments, folder.path());
        // The mismatch is only a warning: the run succeeds in both cases, and the text goes to the
        // normal output.
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        // Compares found with expected in both directions, so a warning given to the stereo
        // product fails as well.
        EXPECT_EQ(run.out.find(warning) != std::string::npos, c.warned) << run.out;
    }
}

}  // namespace
