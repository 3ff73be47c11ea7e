// The demo products' bundles, primed as the demo primes them (the effect finding its core through
// "PATH", the synth through the registry, both with an editor snapshot), hold module info that is
// what the VST 3 SDK's module info format defines for every key, and what the SDK's validator
// checks against the loaded module: the factory's texts and flags, each class's fields with the
// factory's vendor for a class that names none, snapshots found relative to the bundle folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin_module.h"
#include "pluginterfaces/base/funknown.h"
#include "support/qvprime_run.h"
#include "support/message_box_watcher.h"
#include "support/module_primer.h"
#include "support/registry_sandbox.h"
#include "support/scratch_folder.h"
#include "util/utf.h"

namespace {

using Json = nlohmann::json;
using namespace Steinberg;

enum class Kind { Text, Boolean, Number, Unsigned32, Integer32, TextList, Object, List };

struct KeyRule {
    const char* key;
    Kind kind;
    bool required;
};

// The SDK's module info format: the keys of each object, their values and which may be left out.
const std::vector<KeyRule> kTopKeys = {{"Name", Kind::Text, true},
                                       {"Version", Kind::Text, true},
                                       {"Factory Info", Kind::Object, true},
                                       {"Compatibility", Kind::List, false},
                                       {"Classes", Kind::List, true}};
const std::vector<KeyRule> kFactoryKeys = {{"Vendor", Kind::Text, true},
                                           {"URL", Kind::Text, true},
                                           {"E-Mail", Kind::Text, true},
                                           {"Flags", Kind::Object, true}};
const std::vector<KeyRule> kFlagKeys = {{"Unicode", Kind::Boolean, false},
                                        {"Classes Discardable", Kind::Boolean, false},
                                        {"Component Non Discardable", Kind::Boolean, false}};
const std::vector<KeyRule> kCompatibilityKeys = {{"New", Kind::Text, true}, {"Old", Kind::TextList, true}};
const std::vector<KeyRule> kClassKeys = {{"CID", Kind::Text, true},
                                         {"Category", Kind::Text, true},
                                         {"Name", Kind::Text, true},
                                         {"Vendor", Kind::Text, true},
                                         {"Version", Kind::Text, true},
                                         {"SDKVersion", Kind::Text, true},
                                         {"Sub Categories", Kind::TextList, false},
                                         {"Class Flags", Kind::Unsigned32, true},
                                         {"Cardinality", Kind::Integer32, true},
                                         {"Snapshots", Kind::List, false}};
const std::vector<KeyRule> kSnapshotKeys = {{"Scale Factor", Kind::Number, true}, {"Path", Kind::Text, true}};

bool IsOfKind(const Json& value, Kind kind)
{
    switch (kind) {
    case Kind::Text: return value.is_string();
    case Kind::Boolean: return value.is_boolean();
    case Kind::Number: return value.is_number();
    case Kind::Unsigned32: return value.is_number_unsigned() && value.get<uint64_t>() <= 0xFFFFFFFFu;
    case Kind::Integer32:
        return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    case Kind::TextList:
        return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
    case Kind::Object: return value.is_object();
    case Kind::List: return value.is_array();
    }
    return false;
}

void ExpectKeys(const Json& object, const std::vector<KeyRule>& rules, const std::string& where)
{
    ASSERT_TRUE(object.is_object()) << where;
    for (auto item = object.begin(); item != object.end(); ++item) {
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const KeyRule& r) { return item.key() == r.key; });
        if (rule == rules.end())
            ADD_FAILURE() << where << ": \"" << item.key() << "\" is no key of the format";
        else
            EXPECT_TRUE(IsOfKind(*item, rule->kind)) << where << ": \"" << item.key() << "\" = " << item->dump();
    }
    for (const KeyRule& rule : rules)
        EXPECT_TRUE(!rule.required || object.contains(rule.key)) << where << ": \"" << rule.key << "\" is missing";
}

void ExpectFormat(const Json& info)
{
    ExpectKeys(info, kTopKeys, "module info");
    ExpectKeys(info["Factory Info"], kFactoryKeys, "\"Factory Info\"");
    ExpectKeys(info["Factory Info"]["Flags"], kFlagKeys, "\"Flags\"");
    for (const Json& entry : info.value("Compatibility", Json::array()))
        ExpectKeys(entry, kCompatibilityKeys, "compatibility entry");
    for (const Json& item : info["Classes"]) {
        ExpectKeys(item, kClassKeys, "class");
        const std::string cid = item.value("CID", "");
        EXPECT_TRUE(cid.size() == 32 && std::all_of(cid.begin(), cid.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
                    }))
            << cid;
        for (const Json& snapshot : item.value("Snapshots", Json::array())) {
            ExpectKeys(snapshot, kSnapshotKeys, "snapshot");
            EXPECT_GT(snapshot.value("Scale Factor", 0.0), 0.0);
        }
    }
}

std::string Field(const char* text) { return text; }

std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    for (size_t start = 0; !text.empty();) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

const Json* ClassOfCid(const Json& info, const std::string& cid)
{
    for (const Json& item : info["Classes"])
        if (item.value("CID", "") == cid)
            return &item;
    return nullptr;
}

// What the SDK's validator compares: the module info against the module loaded as a host loads it.
void ExpectAgreementWithTheModule(const Json& info, const std::wstring& bundle, const std::string& modulePath)
{
    MessageBoxWatcher boxes;
    HostTool::Parsed<std::unique_ptr<HostTool::PluginModule>> module = HostTool::PluginModule::Load(modulePath);
    ASSERT_TRUE(module.ok()) << module.error;
    IPluginFactory* factory = (*module.value)->factory();
    PFactoryInfo factoryInfo{};
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    const Json& written = info["Factory Info"];
    EXPECT_EQ(written["Vendor"], Field(factoryInfo.vendor));
    EXPECT_EQ(written["URL"], Field(factoryInfo.url));
    EXPECT_EQ(written["E-Mail"], Field(factoryInfo.email));
    EXPECT_EQ(written["Flags"]["Unicode"], (factoryInfo.flags & PFactoryInfo::kUnicode) != 0);
    EXPECT_EQ(written["Flags"]["Classes Discardable"], (factoryInfo.flags & PFactoryInfo::kClassesDiscardable) != 0);
    EXPECT_EQ(written["Flags"]["Component Non Discardable"],
              (factoryInfo.flags & PFactoryInfo::kComponentNonDiscardable) != 0);

    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    ASSERT_EQ(info["Classes"].size(), static_cast<size_t>(factory->countClasses()));
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        PClassInfo2 running{};
        ASSERT_EQ(factory2->getClassInfo2(i, &running), kResultOk);
        char8 cid[40] = {};
        FUID::fromTUID(running.cid).toString(cid);
        SCOPED_TRACE(cid);
        const Json* item = ClassOfCid(info, cid);
        ASSERT_NE(item, nullptr) << "class missing from the module info";
        EXPECT_EQ((*item)["Category"], Field(running.category));
        EXPECT_EQ((*item)["Name"], Field(running.name));
        // The SDK's hosting layer gives a class that names no vendor the factory's.
        EXPECT_EQ((*item)["Vendor"], Field(running.vendor).empty() ? Field(factoryInfo.vendor) : Field(running.vendor));
        EXPECT_EQ((*item)["Version"], Field(running.version));
        EXPECT_EQ((*item)["SDKVersion"], Field(running.sdkVersion));
        EXPECT_EQ(item->value("Sub Categories", std::vector<std::string>{}), SplitAtBars(running.subCategories));
        EXPECT_EQ((*item)["Class Flags"], running.classFlags);
        EXPECT_EQ((*item)["Cardinality"], running.cardinality);
        for (const Json& snapshot : item->value("Snapshots", Json::array())) {
            std::wstring path = Util::ToUtf16(snapshot.value("Path", ""));
            std::replace(path.begin(), path.end(), L'/', L'\\');
            EXPECT_TRUE(std::filesystem::is_regular_file(bundle + L"\\" + path)) << snapshot.dump();
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

struct DemoProduct {
    const wchar_t* name;
    const wchar_t* core;
    bool throughPath;  // else the registry names the core
    size_t snapshots;  // classes with a snapshot
};

TEST(DemoBundles, ModuleInfoIsWhatTheSdksFormatDefinesAndAgreesWithTheModule)
{
    for (const DemoProduct& product :
         {DemoProduct{L"Demo Effect", L"demo_effect.dll", true, 1}, DemoProduct{L"Demo Synth", L"demo_synth.dll", false, 1}}) {
        SCOPED_TRACE(Util::ToUtf8(product.name));
        ScratchFolder folder;
        const std::string shortName = RegistrySandbox::UniqueName("DemoBundle");
        RegistrySandbox registry("SOFTWARE\\Quorvel\\" + shortName);
        const std::wstring core = TestProgramDirectory() + product.core;
        const std::wstring bundle = folder.path() + product.name + L".vst3";
        std::vector<std::wstring> arguments{L"--module", TestProgramDirectory() + L"QvHook.vst3", L"--bundle", bundle,
                                            L"--core", core, L"--short-name", Util::ToUtf16(shortName), L"--config",
                                            L"FixedChannelConfig:stereo|CoreConfig:edition=demo", L"--snapshot"};
        if (product.throughPath)
            arguments.insert(arguments.end(), {L"--core-path", core});
        else
            registry.setText(HKEY_CURRENT_USER, {}, "CorePath", Util::ToUtf8(core.c_str()));
        const QvprimeRun run = RunQvprime(arguments, folder.path());
        ASSERT_EQ(run.exitCode, 0u) << run.err;

        std::ifstream file((bundle + L"\\Contents\\Resources\\moduleinfo.json").c_str());
        const Json info = Json::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, false);
        ASSERT_FALSE(info.is_discarded());
        ExpectFormat(info);
        EXPECT_EQ(info["Name"], Util::ToUtf8(product.name));
        size_t snapshots = 0;
        for (const Json& item : info["Classes"])
            snapshots += item.value("Snapshots", Json::array()).size();
        EXPECT_EQ(snapshots, product.snapshots);
        ExpectAgreementWithTheModule(info, bundle,
                                     Util::ToUtf8((bundle + L"\\Contents\\x86_64-win\\" + product.name + L".vst3").c_str()));
    }
}

}  // namespace
