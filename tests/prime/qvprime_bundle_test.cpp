// qvprime --bundle on a real core: the module info it writes is what the module says when a host
// loads it, qvhost scan agrees with it and reports a module info that disagrees, and the core is
// put where the module finds it only for as long as the module info takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "qvprime_run.h"
#include "support/module_primer.h"
#include "support/registry_sandbox.h"
#include "support/scratch_folder.h"
#include "util/registry_key.h"
#include "util/utf.h"

namespace {

using Json = nlohmann::json;

// The demo effect's class identifiers, as its scan lists them.
const char kEffectComponentCid[] = "5653544445465844656D6F4566666374";
const char kEffectControllerCid[] = "5653454445465844656D6F4566666374";

// Joins the two without adding a separator, so the directory has to end with one.
std::wstring Bin(const wchar_t* name) { return TestProgramDirectory() + name; }

// GoogleTest makes a new fixture object for each test, so each one has its own scratch folder and
// short name. prime() writes the bundle, and the other helpers read it back or change it, so they
// make sense only after a successful prime().
class QvprimeBundle : public ::testing::Test {
protected:
    std::wstring bundle() const { return folder.path() + L"Demo Effect.vst3"; }
    // Follows the VST3 bundle layout: the binary under Contents in a folder named for the
    // architecture, with the same file name as the bundle, and the module info under Resources.
    std::wstring moduleFolder() const { return bundle() + L"\\Contents\\x86_64-win"; }
    std::string modulePath() const { return Util::ToUtf8((moduleFolder() + L"\\Demo Effect.vst3").c_str()); }
    std::wstring moduleInfoPath() const { return bundle() + L"\\Contents\\Resources\\moduleinfo.json"; }

    // Gives no --core-path of its own. A test that adds none in extra therefore gets a module that
    // looks its core up in the registry.
    QvprimeRun prime(const std::vector<std::wstring>& extra) const
    {
        std::vector<std::wstring> arguments{L"--module",     Bin(L"QvHook.vst3"),  L"--bundle",
                                            bundle(),        L"--core",            Bin(L"demo_effect.dll"),
                                            L"--short-name", Util::ToUtf16(shortName), L"--config",
                                            L"FixedChannelConfig:stereo"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunQvprime(arguments, folder.path());
    }

    // Parses with exceptions turned off: a missing, empty or malformed file gives a discarded
    // value, which is_discarded() tells apart from real content.
    Json moduleInfo() const
    {
        std::ifstream file(moduleInfoPath().c_str());
        return Json::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, false);
    }

    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and a following scan reads the whole text.
    void writeModuleInfo(const Json& info) const { std::ofstream(moduleInfoPath().c_str()) << info.dump(2); }

    // Lists whatever is there and not just the expected files, so a core left behind beside the
    // module is noticed.
    std::vector<std::wstring> moduleFolderEntries() const
    {
        std::vector<std::wstring> entries;
        for (const auto& entry : std::filesystem::directory_iterator(moduleFolder()))
            entries.push_back(entry.path().filename().wstring());
        return entries;
    }

    struct Scan {
        int exitCode;
        std::string out;
        std::string err;
    };
    // Calls the host tool as a function with string streams for its output, which lets a test
    // check the exit code and both texts.
    Scan scan() const
    {
        std::ostringstream out;
        std::ostringstream err;
        const int exitCode = HostTool::RunHost({"scan", modulePath()}, {out, err});
        return {exitCode, out.str(), err.str()};
    }

    // Keeps the order of the file. The info must be an object with a "Classes" array, as indexing
    // a const Json by an absent key is undefined.
    static std::vector<std::string> Cids(const Json& info)
    {
        std::vector<std::string> cids;
        for (const Json& item : info["Classes"])
            cids.push_back(item["CID"]);
        return cids;
    }

    ScratchFolder folder;
    // Also names the registry key below the current user where the module looks for its core, so a
    // unique name keeps the test off keys that belong to something else.
    std::string shortName = RegistrySandbox::UniqueName("PrimeBundle");
};

TEST_F(QvprimeBundle, WritesTheModuleInfoTheLoadedModuleAgreesWith)
{
    // The replaced identifier is given in mixed case on purpose: the module info must list it in
    // capitals.
    const QvprimeRun run =
        prime({L"--core-path", L"demo_effect.dll", L"--snapshot", L"--replaces", L"0123456789abcdef0123456789ABCDEF"});
    ASSERT_EQ(run.exitCode, 0u) << run.err;

    const Json info = moduleInfo();
    // Fatal, because the lines below index into the value and need a parsed object.
    ASSERT_FALSE(info.is_discarded());
    EXPECT_EQ(info["Name"], "Demo Effect");
    // Fixes the order as component, then controller, which the [0] and [1] lookups below rely on.
    EXPECT_EQ(Cids(info), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
    EXPECT_EQ(info["Classes"][0]["Category"], "Audio Module Class");
    EXPECT_EQ(info["Classes"][1]["Category"], "Component Controller Class");
    EXPECT_EQ(info["Classes"][0]["Name"], "Demo Effect");
    EXPECT_EQ(info["Classes"][1]["Name"], "Demo Effect Controller");
    EXPECT_EQ(info["Factory Info"]["Flags"]["Unicode"], true);
    // One array element, an object with "New" and "Old": the library turns a braced list of pairs
    // that start with a string into an object.
    EXPECT_EQ(info["Compatibility"], (Json::array({{{"New", kEffectComponentCid},
                                                   {"Old", Json::array({"0123456789ABCDEF0123456789ABCDEF"})}}})));
    const std::string snapshot = std::string("Snapshots/") + kEffectComponentCid + "_snapshot.png";
    EXPECT_EQ(info["Classes"][0]["Snapshots"], (Json::array({{{"Scale Factor", 1.0}, {"Path", snapshot}}})));
    // The path in the module info is relative to Resources. A missing file fails the test too,
    // since file_size throws for it.
    EXPECT_GT(std::filesystem::file_size(bundle() + L"\\Contents\\Resources\\" + Util::ToUtf16(snapshot)), 0u);
    // A bare core file name: the core belongs in the bundle beside the module.
    EXPECT_EQ(moduleFolderEntries(), (std::vector<std::wstring>{L"Demo Effect.vst3", L"demo_effect.dll"}));

    const Scan scanned = scan();
    EXPECT_EQ(scanned.exitCode, 0) << scanned.err;
    EXPECT_NE(scanned.out.find("  agrees with the module: 2 classes\n"), std::string::npos) << scanned.out;
}

TEST_F(QvprimeBundle, ScanReportsAModuleInfoThatDisagrees)
{
    ASSERT_EQ(prime({L"--core-path", L"demo_effect.dll"}).exitCode, 0u);
    Json info = moduleInfo();
    // Two separate edits, a changed value and a removed class, so the scan has to report both and
    // not stop at the first difference.
    info["Classes"][0]["Sub Categories"] = Json::array({"Fx"});
    info["Classes"].erase(1);
    writeModuleInfo(info);

    const Scan scanned = scan();
    EXPECT_EQ(scanned.exitCode, 1);
    EXPECT_NE(scanned.out.find("  disagrees with the module:\n"), std::string::npos) << scanned.out;
    EXPECT_NE(scanned.out.find(std::string("    class ") + kEffectComponentCid +
                               " \"Sub Categories\": module info says [\"Fx\"], the module says"),
              std::string::npos)
        << scanned.out;
    EXPECT_NE(scanned.out.find(std::string("    class ") + kEffectControllerCid +
                               " (\"Demo Effect Controller\") is missing from the module info"),
              std::string::npos)
        << scanned.out;
    EXPECT_NE(scanned.err.find("module info disagrees"), std::string::npos) << scanned.err;

    // Valid JSON that lacks a required member is a different outcome: the scan calls it unreadable
    // instead of listing differences, and still exits with 1.
    writeModuleInfo(Json{{"Name", "Demo Effect"}});
    const Scan unreadable = scan();
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.out.find("  unreadable: module info: \"Version\" is missing"), std::string::npos)
        << unreadable.out;
}

// The module looks for a core named with folders there first, then beside itself: the copy made
// beside it for the module info is gone afterwards.
TEST_F(QvprimeBundle, ACoreForAPathWithFoldersIsOnlyBorrowed)
{
    // The folder in this path is not expected to exist, so the module can load its core only from
    // the copy beside itself.
    const QvprimeRun run = prime({L"--core-path", L"C:\\qv-nowhere\\Demo\\demo_effect.dll"});
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
    // The classes above prove that the core was loaded, and the single name here that its copy was
    // removed again.
    EXPECT_EQ(moduleFolderEntries(), std::vector<std::wstring>{L"Demo Effect.vst3"});
}

// What the registry holds before priming, which decides what must be there afterwards.
struct EarlierValue {
    const char* what;
    const char* corePath;  // null: no key at all before
};

// Without a "PATH" resource the module reads CorePath below the current user: it is set for the
// module info and put back as it was.
TEST_F(QvprimeBundle, ARegistryCorePathIsOnlyBorrowed)
{
    // Both rounds use the same short name and bundle. The second primes over the bundle left by
    // the first, and needs the key to be gone by then.
    for (const EarlierValue& earlier : {EarlierValue{"no key before", nullptr},
                                        EarlierValue{"an installed product's value", "C:\\Installed\\core.dll"}}) {
        SCOPED_TRACE(earlier.what);
        const std::string key = "SOFTWARE\\Quorvel\\" + shortName;
        // Stays empty in the round without an earlier value, so the test itself does not create
        // the key whose absence it checks.
        std::optional<RegistrySandbox> sandbox;
        if (earlier.corePath) {
            sandbox.emplace(key);
            sandbox->setText(HKEY_CURRENT_USER, {}, "CorePath", earlier.corePath);
        }
        // No --core-path here, so the module info can be made only by way of the registry value.
        const QvprimeRun run = prime({});
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(Cids(moduleInfo()), (std::vector<std::string>{kEffectComponentCid, kEffectControllerCid}));
        if (earlier.corePath) {
            // The value type is compared along with the text, since putting it back as another
            // type would not leave it as it was.
            const auto [type, bytes] = sandbox->value(HKEY_CURRENT_USER, {}, "CorePath");
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(Util::ToUtf8(reinterpret_cast<const wchar_t*>(bytes.data())), earlier.corePath);
        } else {
            // The key itself must be gone, not just its value. The delete after it clears up when
            // this check fails, so that nothing stays in the user's registry.
            EXPECT_FALSE(Util::OpenRegistryKey(HKEY_CURRENT_USER, Util::ToUtf16(key), KEY_READ));
            RegDeleteTreeW(HKEY_CURRENT_USER, Util::ToUtf16(key).c_str());
        }
    }
}

TEST_F(QvprimeBundle, ACoreWithoutTheEntryIsRefusedBeforeAnythingIsWritten)
{
    // Passes the module itself as the core: a real file, so the refusal comes from the absent
    // export and not from a failed load. prime() cannot be used because it always names the demo
    // core.
    const QvprimeRun run = RunQvprime({L"--module", Bin(L"QvHook.vst3"), L"--bundle", bundle(), L"--core",
                                       Bin(L"QvHook.vst3"), L"--short-name", L"X", L"--core-path", L"core.dll"},
                                      folder.path());
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.err.find("does not export PluginCoreCallback"), std::string::npos) << run.err;
    // The bundle folder must not exist even in part, which holds only if the core is checked
    // before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(bundle()));
}

}  // namespace

namespace {

TEST_F(QvprimeBundle, ACoreThatFailsCheckCoreIsRefusedUnlessForced)
{
    // The fault name is added to the end of the core's configuration string, so one DLL can play
    // each broken core, and "none" makes it behave.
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
    EXPECT_NE(refused.err.find("FAIL edit controller: 2 parameters but no edit controller"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(bundle()));

    // The same fault with --force: the check still runs and its failure is still printed, now on
    // the normal output, but priming goes on to the end.
    const QvprimeRun forced = primeBroken(L"no-controller", {L"--force"});
    EXPECT_EQ(forced.exitCode, 0u) << forced.err;
    EXPECT_NE(forced.out.find("check-core: FAIL edit controller"), std::string::npos) << forced.out;
    EXPECT_NE(forced.out.find("check-core: the core failed, primed all the same (--force)"), std::string::npos)
        << forced.out;
    EXPECT_TRUE(std::filesystem::exists(moduleInfoPath()));

    // Clears the forced run's bundle so that the last run starts from nothing, like the first.
    std::filesystem::remove_all(bundle());
    // Without a fault the same DLL passes without --force, which shows that the refusal above was
    // due to the fault and not to the DLL or the arguments.
    const QvprimeRun passed = primeBroken(L"none", {});
    EXPECT_EQ(passed.exitCode, 0u) << passed.err;
    EXPECT_NE(passed.out.find("check-core: the core passed"), std::string::npos) << passed.out;
}

}  // namespace
