// Module info as hosts read it: the keys written, what is refused when read back, class
// identifiers as text, where a bundle keeps it, and every way it can disagree with the module.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "bundle_layout.h"
#include "factory_module_info.h"
#include "module_info_compare.h"
#include "module_info_json.h"

using namespace HostTool;
using Json = nlohmann::ordered_json;

namespace {

// The module info most tests below start from: a component with a snapshot and a controller
// without one. Its values are repeated as text in kSdkStyleModuleInfo and in the expected
// messages, so a change here has to be made there too.
ModuleInfo SampleInfo()
{
    ModuleInfo info;
    info.name = "Tone Shaper";
    info.version = "1.2.3";
    info.factory = {"Quorvel Test", "https://www.quorvel.com", "mailto:support@quorvel.com", true, false, false};
    // The fields are filled by position: after the sub categories come the class flags, the
    // cardinality and an empty snapshot list. 0x7FFFFFFF is 2147483647, the largest cardinality
    // the reader takes.
    ModuleInfoClass component{"56535401020304414243000000000000", "Audio Module Class", "Tone Shaper", "Quorvel Test", "1.2.3",
                              "VST 3.7.8", {"Fx", "Dynamics", "Mastering"}, 0, 0x7FFFFFFF, {}};
    // The file name begins with the class identifier, the same form SnapshotPathInBundle builds.
    component.snapshots.push_back({1.0, "Contents/Resources/Snapshots/56535401020304414243000000000000_snapshot.png"});
    // This identifier differs from the component's only in its third byte, 45 instead of 54, which
    // is easy to overlook in the expected messages.
    ModuleInfoClass controller{"56534501020304414243000000000000",
                               "Component Controller Class",
                               "Tone Shaper Controller",
                               "Quorvel Test",
                               "1.2.3",
                               "VST 3.7.8",
                               {"Fx", "Dynamics", "Mastering"},
                               0,
                               0x7FFFFFFF,
                               {}};
    info.classes = {component, controller};
    return info;
}

// Lists an object's keys in the order they were written. That works because Json is ordered_json,
// which keeps insertion order; plain nlohmann::json would sort them by name and hide a change of
// order.
std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (auto item = object.begin(); item != object.end(); ++item)
        keys.push_back(item.key());
    return keys;
}

// The text is parsed again before it is checked, so this test fixes keys, their order and values
// but not indentation or line breaks.
TEST(ModuleInfoJson, WritesTheKeysHostsRead)
{
    ModuleInfo info = SampleInfo();
    // SampleInfo has no compatibility entries, and an empty list is not written, so one is added
    // to make the key appear.
    info.compatibility.push_back({"56535401020304414243000000000000", {"0123456789ABCDEF0123456789ABCDEF"}});
    const Json written = Json::parse(ModuleInfoJson(info));

    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    EXPECT_EQ(Keys(written), (std::vector<std::string>{"Name", "Version", "Factory Info", "Compatibility", "Classes"}));
    EXPECT_EQ(written["Name"], "Tone Shaper");
    EXPECT_EQ(written["Version"], "1.2.3");
    const Json& factory = written["Factory Info"];
    EXPECT_EQ(Keys(factory), (std::vector<std::string>{"Vendor", "URL", "E-Mail", "Flags"}));
    EXPECT_EQ(factory["Flags"], (Json{{"Unicode", true}, {"Classes Discardable", false},
                                      {"Component Non Discardable", false}}));
    // A braced list of pairs that each begin with a string becomes a Json object, so this is an
    // array holding one object with the keys "New" and "Old".
    EXPECT_EQ(written["Compatibility"],
              (Json::array({{{"New", "56535401020304414243000000000000"},
                             {"Old", Json::array({"0123456789ABCDEF0123456789ABCDEF"})}}})));

    // Indexing a const Json past its end is undefined, so the size has to hold before the first
    // class is looked at.
    ASSERT_EQ(written["Classes"].size(), 2u);
    const Json& component = written["Classes"][0];
    EXPECT_EQ(Keys(component), (std::vector<std::string>{"CID", "Category", "Name", "Vendor", "Version", "SDKVersion",
                                                         "Sub Categories", "Class Flags", "Cardinality", "Snapshots"}));
    EXPECT_EQ(component["CID"], "56535401020304414243000000000000");
    EXPECT_EQ(component["Sub Categories"], (Json::array({"Fx", "Dynamics", "Mastering"})));
    // The decimal form of the 0x7FFFFFFF set in SampleInfo: the value is written as a number, not
    // as hexadecimal text.
    EXPECT_EQ(component["Cardinality"], 2147483647);
    EXPECT_EQ(component["Snapshots"],
              (Json::array({{{"Scale Factor", 1.0},
                             {"Path", "Contents/Resources/Snapshots/56535401020304414243000000000000_snapshot.png"}}})));
}

// As the SDK's tool writes it: a list that would be empty is left out.
TEST(ModuleInfoJson, LeavesOutEmptyListsAsTheSdksToolDoes)
{
    ModuleInfo info = SampleInfo();
    // The controller has no snapshots to begin with, so after this both of its lists are empty;
    // the compatibility list is empty as well, which makes three keys that must be absent.
    info.classes[1].subCategories.clear();
    const Json written = Json::parse(ModuleInfoJson(info));
    EXPECT_EQ(Keys(written), (std::vector<std::string>{"Name", "Version", "Factory Info", "Classes"}));
    EXPECT_EQ(Keys(written["Classes"][1]),
              (std::vector<std::string>{"CID", "Category", "Name", "Vendor", "Version", "SDKVersion", "Class Flags",
                                        "Cardinality"}));
}

// Writes, reads and compares twice, because neither comparison is enough to explain a failure: the
// first names the differing field, the second covers what the first passes over.
TEST(ModuleInfoJson, ReadsBackWhatItWrites)
{
    ModuleInfo info = SampleInfo();
    info.compatibility.push_back({"56535401020304414243000000000000", {"00000000000000000000000000000001"}});
    const Parsed<ModuleInfo> read = ReadModuleInfoJson(ModuleInfoJson(info));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(ModuleInfoDisagreements(*read.value, info), std::vector<std::string>{});
    // ModuleInfoDisagreements does not report the module version, the snapshots or the
    // compatibility entries, so only the equal texts show that these survive the round trip.
    EXPECT_EQ(ModuleInfoJson(*read.value), ModuleInfoJson(info));
}

TEST(ModuleInfoJson, ReadsCommentsAsHostsDo)
{
    std::string text = ModuleInfoJson(SampleInfo());
    // The comment goes in after the first line break and ends with one of its own; without that it
    // would swallow the key that follows on the same line.
    text.insert(text.find('\n') + 1, "  // written by hand\n");
    EXPECT_TRUE(ReadModuleInfoJson(text).ok());
}

// One way to spoil valid module info, and the message that must name the spoiled key.
struct BrokenInfo {
    const char* what;
    // Edits the parsed JSON in place, so a case can produce types and keys that a ModuleInfo could
    // not hold.
    std::function<void(Json&)> breakIt;
    // Only a part of the message: some cases leave out the words that stand before the key.
    std::string error;
};

TEST(ModuleInfoJson, RefusesMissingKeysAndWrongTypesByName)
{
    // Classes, snapshots and compatibility entries are counted from 0, so "class 1" is the
    // controller. The two limits differ: class flags are unsigned, so 4294967296 (2^32) is the
    // first value too large and -1 is refused, while cardinality is signed and already ends before
    // 2147483648 (2^31). A key that is not known is refused at each level tried here: top, flags,
    // class and snapshot.
    const std::vector<BrokenInfo> cases = {
        {"no classes", [](Json& j) { j.erase("Classes"); }, "\"Classes\" is missing"},
        {"classes not a list", [](Json& j) { j["Classes"] = "none"; }, "\"Classes\" is not a list"},
        {"no factory info", [](Json& j) { j.erase("Factory Info"); }, "\"Factory Info\" is missing"},
        {"flag not a boolean", [](Json& j) { j["Factory Info"]["Flags"]["Unicode"] = 1; },
         "\"Unicode\" has a value of the wrong type"},
        {"no class identifier", [](Json& j) { j["Classes"][1].erase("CID"); }, "class 1: \"CID\" is missing"},
        {"cardinality as text", [](Json& j) { j["Classes"][0]["Cardinality"] = "many"; },
         "class 0: \"Cardinality\" has a value of the wrong type"},
        {"sub categories as one text", [](Json& j) { j["Classes"][0]["Sub Categories"] = "Fx|EQ"; },
         "\"Sub Categories\" has a value of the wrong type"},
        {"snapshot without path", [](Json& j) { j["Classes"][0]["Snapshots"][0].erase("Path"); },
         "class 0, snapshot 0: \"Path\" is missing"},
        {"class not an object", [](Json& j) { j["Classes"][0] = 7; }, "class 0 is not an object"},
        {"no class vendor", [](Json& j) { j["Classes"][0].erase("Vendor"); }, "class 0: \"Vendor\" is missing"},
        {"unknown key", [](Json& j) { j["Colour"] = "red"; }, "module info: \"Colour\" is no key of module info here"},
        {"unknown class key", [](Json& j) { j["Classes"][1]["Subcategories"] = Json::array(); },
         "class 1: \"Subcategories\" is no key of module info here"},
        {"unknown flag", [](Json& j) { j["Factory Info"]["Flags"]["Shiny"] = true; },
         "\"Flags\": \"Shiny\" is no key of module info here"},
        {"unknown snapshot key", [](Json& j) { j["Classes"][0]["Snapshots"][0]["Size"] = 1; },
         "class 0, snapshot 0: \"Size\" is no key of module info here"},
        {"negative class flags", [](Json& j) { j["Classes"][0]["Class Flags"] = -1; },
         "class 0: \"Class Flags\" has a value of the wrong type"},
        {"class flags beyond 32 bits", [](Json& j) { j["Classes"][0]["Class Flags"] = 4294967296u; },
         "class 0: \"Class Flags\" has a value of the wrong type"},
        {"cardinality beyond 32 bits", [](Json& j) { j["Classes"][0]["Cardinality"] = 2147483648u; },
         "class 0: \"Cardinality\" has a value of the wrong type"},
        {"compatibility entry without old identifiers",
         [](Json& j) { j["Compatibility"] = Json::array({{{"New", "56535401020304414243000000000000"}}}); },
         "compatibility entry 0: \"Old\" is missing"},
    };
    for (const BrokenInfo& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Parsed anew for each case, so that one case's damage does not carry over into the next.
        Json json = Json::parse(ModuleInfoJson(SampleInfo()));
        broken.breakIt(json);
        const Parsed<ModuleInfo> read = ReadModuleInfoJson(json.dump());
        // The error is looked at only once the read has been refused; a text accepted by mistake
        // ends the test here.
        ASSERT_FALSE(read.ok());
        // A search instead of an equality, since the expected text may be just a piece of the
        // message; the whole message is printed on failure.
        EXPECT_NE(read.error.find(broken.error), std::string::npos) << read.error;
    }
    // Text that cannot be parsed gets the JSON5 reader's own message, with its line, behind a
    // fixed prefix.
    EXPECT_EQ(ReadModuleInfoJson("{\"Name\": ").error, "the module info is not JSON: line 1: a value is missing");
    // An empty list is valid JSON, so this is refused by a later check than the text above and
    // without a line number.
    EXPECT_EQ(ReadModuleInfoJson("[]").error, "the module info is not an object");
}

// What the SDK's own tool writes: a comma after every member and item, "Compatibility" left out
// when empty, and "Sub Categories" and "Snapshots" where a class has none.
const char kSdkStyleModuleInfo[] = R"({
  "Name": "Tone Shaper",
  "Version": "1.2.3",
  "Factory Info": {
    "Vendor": "Quorvel Test",
    "URL": "https://www.quorvel.com",
    "E-Mail": "mailto:support@quorvel.com",
    "Flags": {
      "Unicode": true,
      "Classes Discardable": false,
      "Component Non Discardable": false,
    },
  },
  "Classes": [
    {
      "CID": "56535401020304414243000000000000",
      "Category": "Audio Module Class",
      "Name": "Tone Shaper",
      "Vendor": "Quorvel Test",
      "Version": "1.2.3",
      "SDKVersion": "VST 3.7.8",
      "Sub Categories": [
        "Fx",
        "Dynamics",
        "Mastering",
      ],
      "Class Flags": 0,
      "Cardinality": 2147483647,
      "Snapshots": [
        {
          "Scale Factor": 1,
          "Path": "Contents/Resources/Snapshots/56535401020304414243000000000000_snapshot.png",
        },
      ],
    },
    {
      "CID": "56534501020304414243000000000000",
      "Category": "Component Controller Class",
      "Name": "Tone Shaper Controller",
      "Vendor": "Quorvel Test",
      "Version": "1.2.3",
      "SDKVersion": "VST 3.7.8",
      "Class Flags": 0,
      "Cardinality": 2147483647,
    },
  ],
}
)";

// The text has a comma before each closing bracket, which plain JSON forbids, so it can be read
// only because module info goes through the JSON5 reader.
TEST(ModuleInfoJson, ReadsWhatTheSdksToolWrites)
{
    const Parsed<ModuleInfo> read = ReadModuleInfoJson(kSdkStyleModuleInfo);
    ASSERT_TRUE(read.ok()) << read.error;
    // The three lists missing from the text must come out empty and not as errors.
    EXPECT_TRUE(read.value->compatibility.empty());
    EXPECT_TRUE(read.value->classes[1].subCategories.empty());
    EXPECT_TRUE(read.value->classes[1].snapshots.empty());
    // ASSERT, because the next line indexes the list and would reach past its end if it were
    // empty.
    ASSERT_EQ(read.value->classes[0].snapshots.size(), 1u);
    // The text says 1 without a point; an integer has to be accepted where a scale factor is read
    // as a double.
    EXPECT_EQ(read.value->classes[0].snapshots[0].scaleFactor, 1.0);

    ModuleInfo agreeing = SampleInfo();
    // The text gives the controller no sub categories while SampleInfo gives it three, so the two
    // agree only once these are cleared.
    agreeing.classes[1].subCategories.clear();
    EXPECT_EQ(ModuleInfoDisagreements(*read.value, agreeing), std::vector<std::string>{});
    // Against the unchanged sample the same text differs in exactly one field, and a list that was
    // left out is reported as [].
    EXPECT_EQ(ModuleInfoDisagreements(*read.value, SampleInfo()),
              std::vector<std::string>{"class 56534501020304414243000000000000 \"Sub Categories\": module info says [], "
                                       "the module says [\"Fx\", \"Dynamics\", \"Mastering\"]"});
}

// One optional key to remove, and a check that the result reads as if the value were empty or
// false.
struct LeftOut {
    const char* what;
    std::function<void(Json&)> leaveOut;
    // Gets the ModuleInfo read back, not the JSON, so it tests the default that stands in for the
    // removed key.
    std::function<bool(const ModuleInfo&)> readAsAbsent;
};

// The keys the SDK's reader does without.
TEST(ModuleInfoJson, OptionalKeysMayBeLeftOut)
{
    // The "Flags" object itself stays in the last case; only its members go. A missing flag reads
    // as false, which the Unicode flag shows best because SampleInfo sets it to true.
    const std::vector<LeftOut> cases = {
        {"compatibility", [](Json& j) { j.erase("Compatibility"); },
         [](const ModuleInfo& i) { return i.compatibility.empty(); }},
        {"sub categories", [](Json& j) { j["Classes"][0].erase("Sub Categories"); },
         [](const ModuleInfo& i) { return i.classes[0].subCategories.empty(); }},
        {"snapshots", [](Json& j) { j["Classes"][0].erase("Snapshots"); },
         [](const ModuleInfo& i) { return i.classes[0].snapshots.empty(); }},
        {"unicode flag", [](Json& j) { j["Factory Info"]["Flags"].erase("Unicode"); },
         [](const ModuleInfo& i) { return !i.factory.unicode; }},
        {"every flag", [](Json& j) { j["Factory Info"]["Flags"] = Json::object(); },
         [](const ModuleInfo& i) { return !i.factory.unicode && !i.factory.classesDiscardable; }},
    };
    ModuleInfo info = SampleInfo();
    // Without an entry here the first case would have no key to erase and would pass without
    // testing anything.
    info.compatibility.push_back({"56535401020304414243000000000000", {"00000000000000000000000000000001"}});
    for (const LeftOut& left : cases) {
        SCOPED_TRACE(left.what);
        Json json = Json::parse(ModuleInfoJson(info));
        left.leaveOut(json);
        const Parsed<ModuleInfo> read = ReadModuleInfoJson(json.dump());
        ASSERT_TRUE(read.ok()) << read.error;
        // Reached only after a successful read, so the checks may dereference the value and index
        // its classes.
        EXPECT_TRUE(left.readAsAbsent(*read.value));
    }
}

// A single change to otherwise equal module info, and the complete list of lines it must produce.
struct Disagreement {
    const char* what;
    std::function<void(ModuleInfo&)> change;  // applied to the written side
    // Compared as a whole, so the order of the lines counts and an additional line fails the case.
    std::vector<std::string> lines;
};

// The written side is changed and the running side stays as it is, so "module info says" shows the
// changed value and "the module says" the one from SampleInfo.
TEST(ModuleInfoCompare, ReportsEveryFieldThatDiffersClassByClass)
{
    // Ends in a space, so that a quoted key can be appended directly.
    const std::string component = "class 56535401020304414243000000000000 ";
    // Classes are paired by identifier, not by position or name. A changed identifier therefore
    // gives two lines, the module's class as missing and the written one as unknown to the module,
    // instead of one differing field. For a class that is found on both sides, differing fields
    // are listed one by one in a fixed order, "Name" before "Cardinality".
    const std::vector<Disagreement> cases = {
        {"module name", [](ModuleInfo& i) { i.name = "Old Name"; },
         {"module \"Name\": module info says \"Old Name\", the module says \"Tone Shaper\""}},
        {"vendor", [](ModuleInfo& i) { i.factory.vendor = "Someone"; },
         {"factory \"Vendor\": module info says \"Someone\", the module says \"Quorvel Test\""}},
        {"url", [](ModuleInfo& i) { i.factory.url = "x"; },
         {"factory \"URL\": module info says \"x\", the module says \"https://www.quorvel.com\""}},
        {"e-mail", [](ModuleInfo& i) { i.factory.email = "x"; },
         {"factory \"E-Mail\": module info says \"x\", the module says \"mailto:support@quorvel.com\""}},
        {"unicode flag", [](ModuleInfo& i) { i.factory.unicode = false; },
         {"factory \"Unicode\": module info says false, the module says true"}},
        {"discardable flag", [](ModuleInfo& i) { i.factory.classesDiscardable = true; },
         {"factory \"Classes Discardable\": module info says true, the module says false"}},
        {"non-discardable flag", [](ModuleInfo& i) { i.factory.componentNonDiscardable = true; },
         {"factory \"Component Non Discardable\": module info says true, the module says false"}},
        {"category", [](ModuleInfo& i) { i.classes[0].category = "Fx"; },
         {component + "\"Category\": module info says \"Fx\", the module says \"Audio Module Class\""}},
        {"class name", [](ModuleInfo& i) { i.classes[0].name = "Tone Shaper 2"; },
         {component + "\"Name\": module info says \"Tone Shaper 2\", the module says \"Tone Shaper\""}},
        {"class vendor left out, the factory's differs",
         [](ModuleInfo& i) {
             i.factory.vendor = "Other";
             // An empty class vendor stands for the factory's, so the one new name "Other" shows
             // up twice: once for the factory and once for the class that takes it over.
             i.classes[0].vendor = "";
         },
         {"factory \"Vendor\": module info says \"Other\", the module says \"Quorvel Test\"",
          component + "\"Vendor\": module info says \"Other\", the module says \"Quorvel Test\""}},
        {"class vendor", [](ModuleInfo& i) { i.classes[0].vendor = "Q"; },
         {component + "\"Vendor\": module info says \"Q\", the module says \"Quorvel Test\""}},
        {"class version", [](ModuleInfo& i) { i.classes[0].version = "1.2.2"; },
         {component + "\"Version\": module info says \"1.2.2\", the module says \"1.2.3\""}},
        {"sdk version", [](ModuleInfo& i) { i.classes[0].sdkVersion = "VST 3.7.2"; },
         {component + "\"SDKVersion\": module info says \"VST 3.7.2\", the module says \"VST 3.7.8\""}},
        {"sub categories", [](ModuleInfo& i) { i.classes[0].subCategories = {"Fx", "Dynamics"}; },
         {component + "\"Sub Categories\": module info says [\"Fx\", \"Dynamics\"], the module says "
                      "[\"Fx\", \"Dynamics\", \"Mastering\"]"}},
        {"class flags", [](ModuleInfo& i) { i.classes[0].classFlags = 1; },
         {component + "\"Class Flags\": module info says 1, the module says 0"}},
        {"cardinality", [](ModuleInfo& i) { i.classes[0].cardinality = 1; },
         {component + "\"Cardinality\": module info says 1, the module says 2147483647"}},
        {"class missing", [](ModuleInfo& i) { i.classes.pop_back(); },
         {"class 56534501020304414243000000000000 (\"Tone Shaper Controller\") is missing from the module info"}},
        {"class identifier changed", [](ModuleInfo& i) { i.classes[1].cid = "56534501020304414243000000000001"; },
         {"class 56534501020304414243000000000000 (\"Tone Shaper Controller\") is missing from the module info",
          "class 56534501020304414243000000000001 (\"Tone Shaper Controller\") of the module info is not in the "
          "module"}},
        {"two fields of one class", [](ModuleInfo& i) { i.classes[1].name = "C"; i.classes[1].cardinality = 1; },
         {"class 56534501020304414243000000000000 \"Name\": module info says \"C\", the module says "
          "\"Tone Shaper Controller\"",
          "class 56534501020304414243000000000000 \"Cardinality\": module info says 1, the module says 2147483647"}},
    };
    const ModuleInfo running = SampleInfo();
    for (const Disagreement& disagreement : cases) {
        SCOPED_TRACE(disagreement.what);
        // A fresh copy for each case; changes would otherwise add up and produce lines that belong
        // to earlier cases.
        ModuleInfo written = SampleInfo();
        disagreement.change(written);
        // The written side comes first. Swapping the arguments would exchange the two values in
        // the messages and turn a missing class into an unknown one.
        EXPECT_EQ(ModuleInfoDisagreements(written, running), disagreement.lines);
    }
}

// The vendor's additions, the order of the classes and a class vendor left empty for the
// factory's (as module info was once written) are no disagreement.
TEST(ModuleInfoCompare, AgreesDespiteSnapshotsCompatibilityVersionAndClassOrder)
{
    // Each change below would show as a line if the comparison covered it, so an empty result
    // proves all of them are passed over together.
    ModuleInfo written = SampleInfo();
    written.version = "9.9";
    // Resolves to the factory vendor "Quorvel Test", which is also what the running class says;
    // with a different factory vendor this would be reported.
    written.classes[1].vendor = "";
    // Done before the swap, while classes[0] is still the component.
    written.compatibility.push_back({written.classes[0].cid, {"00000000000000000000000000000001"}});
    // With the order reversed, a comparison by position would report nearly every field of both
    // classes.
    std::swap(written.classes[0], written.classes[1]);
    ModuleInfo running = SampleInfo();
    // The written component keeps its snapshot while the running one has none, since snapshots are
    // not part of the comparison.
    running.classes[0].snapshots.clear();
    EXPECT_EQ(ModuleInfoDisagreements(written, running), std::vector<std::string>{});
}

// Byte layout of a Windows class identifier: the 32-bit and two 16-bit parts little-endian.
TEST(ModuleInfoCid, IsTheIdentifiersTextWithItsPartsInReadingOrder)
{
    // The first four bytes are turned round, 01 54 53 56 to 56535401, then each of the next two
    // pairs, 03 02 to 0203 and 41 04 to 0441. The last eight bytes keep their order.
    const Steinberg::TUID cid = {0x01, 0x54, 0x53, 0x56, 0x03, 0x02, 0x41, 0x04,
                                 0x42, 0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(ModuleInfoCid(cid), "56535401020304414243000000000000");
    // The casts are needed because values above 0x7F do not fit a signed 8-bit element and braces
    // refuse the narrowing. Such bytes also show that each one gives exactly two digits, without
    // its sign being extended.
    const Steinberg::TUID lower = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, static_cast<char>(0xAB), static_cast<char>(0xCD),
                                   static_cast<char>(0xEF), 1, 2, 3, 4, 5, 6, 7};
    // Letters are capitals and small bytes keep their leading zero, so the text has 32 digits
    // whatever the bytes are.
    EXPECT_EQ(ModuleInfoCid(lower), "0D0C0B0A0F0ECDABEF01020304050607");
}

// A module's path and the module info file that belongs to it, if the path has the form of a
// bundle.
struct ModuleLocation {
    const char* modulePath;
    const char* moduleInfoPath;  // null: not in a bundle
};

TEST(BundleLayout, FindsTheModuleInfoOfAModuleInABundle)
{
    // The folders above the module decide, from the inside out: x86_64-win, then Contents, then a
    // bundle folder. Letter case does not matter when they are matched, but the result spells
    // "Contents" and "Resources" its own way and uses backslashes. The last four paths each fail
    // one step: no folders at all, another architecture, another folder name, and nothing above
    // Contents.
    const std::vector<ModuleLocation> cases = {
        {"C:\\VST3\\Tone.vst3\\Contents\\x86_64-win\\Tone.vst3", "C:\\VST3\\Tone.vst3\\Contents\\Resources\\moduleinfo.json"},
        {"Z:/out/My Plug.vst3/Contents/x86_64-win/My Plug.vst3",
         "Z:\\out\\My Plug.vst3\\Contents\\Resources\\moduleinfo.json"},
        {"C:\\VST3\\Tone.vst3\\contents\\X86_64-WIN\\Tone.vst3", "C:\\VST3\\Tone.vst3\\Contents\\Resources\\moduleinfo.json"},
        {"Tone.vst3\\Contents\\x86_64-win\\Tone.vst3", "Tone.vst3\\Contents\\Resources\\moduleinfo.json"},
        {"C:\\VST3\\Tone.vst3", nullptr},
        {"C:\\VST3\\Tone.vst3\\Contents\\x86-win\\Tone.vst3", nullptr},
        {"C:\\VST3\\Tone.vst3\\Stuff\\x86_64-win\\Tone.vst3", nullptr},
        {"Contents\\x86_64-win\\Tone.vst3", nullptr},
    };
    for (const ModuleLocation& location : cases) {
        SCOPED_TRACE(location.modulePath);
        const std::optional<BundleLayout> bundle = BundleOfModule(location.modulePath);
        if (!location.moduleInfoPath) {
            EXPECT_FALSE(bundle.has_value());
            // Without a bundle there is nothing to dereference, so the checks below are skipped
            // for this path.
            continue;
        }
        ASSERT_TRUE(bundle.has_value());
        EXPECT_EQ(bundle->moduleInfoPath, location.moduleInfoPath);
        // The module path keeps its folder names as given: "contents\X86_64-WIN" is not respelled,
        // unlike in the module info path.
        EXPECT_EQ(bundle->modulePath, location.modulePath);
    }
}

// Module info names a snapshot relative to the bundle folder; earlier module info named it
// relative to Contents\Resources.
TEST(BundleLayout, FindsASnapshotInEitherForm)
{
    // Built from the bundle folder alone; the expected paths follow from the text, and no such
    // file has to exist for them.
    const BundleLayout layout = LayoutOfBundle("Z:/out/My Plug.vst3");
    // The relative path has forward slashes, as it is stored in module info; they become
    // backslashes only when a full path is made from it.
    EXPECT_EQ(SnapshotPathInBundle("5653"), "Contents/Resources/Snapshots/5653_snapshot.png");
    // Both readings of the path are returned, the one from the bundle folder first. For a path in
    // the present form the second doubles "Contents\Resources", so a caller has to try them in
    // order.
    EXPECT_EQ(SnapshotFileCandidates(layout, "Contents/Resources/Snapshots/5653_snapshot.png"),
              (std::vector<std::string>{"Z:\\out\\My Plug.vst3\\Contents\\Resources\\Snapshots\\5653_snapshot.png",
                                        "Z:\\out\\My Plug.vst3\\Contents\\Resources\\Contents\\Resources\\Snapshots\\5653_snapshot.png"}));
    // The earlier form fits the second reading, hence back(); it leads to the same file as the
    // first candidate above.
    EXPECT_EQ(SnapshotFileCandidates(layout, "Snapshots/5653_snapshot.png").back(),
              "Z:\\out\\My Plug.vst3\\Contents\\Resources\\Snapshots\\5653_snapshot.png");
}

TEST(BundleLayout, NamesTheModuleAfterTheBundle)
{
    // The slash at the end must not count as an empty last folder, or the module would lose its
    // name.
    const BundleLayout layout = LayoutOfBundle("Z:/out/My Plug.vst3/");
    // The module's file name repeats the bundle folder's name, extension included.
    EXPECT_EQ(layout.modulePath, "Z:\\out\\My Plug.vst3\\Contents\\x86_64-win\\My Plug.vst3");
    EXPECT_EQ(layout.moduleInfoPath, "Z:\\out\\My Plug.vst3\\Contents\\Resources\\moduleinfo.json");
    // Only the extension goes; the space in the name stays.
    EXPECT_EQ(FileStem("Z:\\out\\My Plug.vst3"), "My Plug");
}

}  // namespace
