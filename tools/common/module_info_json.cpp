/*
 * Converts module info between its structs and JSON text. Writing builds an ordered tree and
 * prints it with an indentation of two. Reading hands the text to the JSON5 parser and walks the
 * resulting tree with a single Reader, which goes through all the reading functions and remembers
 * the first problem. These functions return nothing, so the walk may go on after a problem; the
 * Reader's error is looked at once more at the end, and a partly filled struct is then dropped.
 */
#include "module_info_json.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "json5_reader.h"

namespace HostTool {

namespace {

// Keys in the order hosts and people expect to read them.
using Json = nlohmann::ordered_json;

Json SnapshotsJson(const std::vector<ModuleInfoSnapshot>& snapshots)
{
    Json list = Json::array();
    // The library makes an object of a braced list when each element is a pair that starts with a
    // string; otherwise it would be a list.
    for (const ModuleInfoSnapshot& snapshot : snapshots)
        list.push_back({{"Scale Factor", snapshot.scaleFactor}, {"Path", snapshot.path}});
    return list;
}

// The SDK's tool leaves out a list that would be empty, and its reader takes it as empty.
Json ClassJson(const ModuleInfoClass& info)
{
    Json item = {{"CID", info.cid},         {"Category", info.category},     {"Name", info.name},
                 {"Vendor", info.vendor},   {"Version", info.version},       {"SDKVersion", info.sdkVersion}};
    // Members are printed in the order they are added, so moving this test would move the key in
    // the text.
    if (!info.subCategories.empty())
        item["Sub Categories"] = info.subCategories;
    item["Class Flags"] = info.classFlags;
    item["Cardinality"] = info.cardinality;
    if (!info.snapshots.empty())
        item["Snapshots"] = SnapshotsJson(info.snapshots);
    return item;
}

// Reads one value after another and keeps the first problem, named by where it was found. As in
// the SDK's reader, a key the format does not define is refused.
class Reader {
public:
    // Empty until a check fails, which is how ReadModuleInfoJson tells success.
    const std::string& error() const { return error_; }

    // Callers run object() first, since only an object has member names. The comparison is of
    // std::string with const char*, so it is by text, case included.
    bool keys(const Json& object, std::initializer_list<const char*> known, const std::string& where)
    {
        for (auto item = object.begin(); item != object.end(); ++item) {
            if (std::none_of(known.begin(), known.end(), [&](const char* key) { return item.key() == key; })) {
                fail(where + ": \"" + item.key() + "\" is no key of module info here");
                return false;
            }
        }
        return true;
    }

    // The result points into the parsed tree and is valid only as long as that tree. Null means
    // the key is absent, which is an error only if it is required.
    const Json* member(const Json& object, const char* key, const std::string& where, bool required = true)
    {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required)
                fail(where + ": \"" + key + "\" is missing");
            return nullptr;
        }
        return &*found;
    }

    // When the key is absent or its type is wrong, value keeps what it held, so an optional member
    // ends up with the default of its struct. The type check must come before get, which throws on
    // some mismatches and silently converts between numbers on others.
    template <typename T>
    void read(const Json& object, const char* key, const std::string& where, T& value, bool required = true)
    {
        const Json* found = member(object, key, where, required);
        if (!found)
            return;
        if (!isOfType(*found, value)) {
            fail(where + ": \"" + key + "\" has a value of the wrong type");
            return;
        }
        value = found->get<T>();
    }

    // Null stands for a list left out as well as for a value that is no list. Callers need not
    // tell them apart, because the second has already been recorded as an error.
    const Json* array(const Json& object, const char* key, const std::string& where, bool required = true)
    {
        const Json* found = member(object, key, where, required);
        if (found && !found->is_array()) {
            fail(where + ": \"" + key + "\" is not a list");
            return nullptr;
        }
        return found;
    }

    bool object(const Json& value, const std::string& where)
    {
        if (!value.is_object())
            fail(where + " is not an object");
        return value.is_object();
    }

private:
    void fail(std::string why)
    {
        // Later problems may only follow from the first, so they are dropped.
        if (error_.empty())
            error_ = std::move(why);
    }
    // In these overloads the second parameter only selects the check by its type; its content is
    // not looked at.
    static bool isOfType(const Json& value, const std::string&) { return value.is_string(); }
    static bool isOfType(const Json& value, const bool&) { return value.is_boolean(); }
    // Integers count as well, so a scale factor written as 2 is accepted.
    static bool isOfType(const Json& value, const double&) { return value.is_number(); }
    static bool isOfType(const Json& value, const uint32_t&)
    {
        // The parser stores numbers without a minus sign or a point as unsigned. So 1.0 and -1 are
        // refused here by their kind, and 4294967296 by its size.
        return value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max();
    }
    static bool isOfType(const Json& value, const int32_t&)
    {
        // Unsigned values are compared as such: taken as int64_t, 18446744073709551615 would turn
        // into -1 and pass the range test below.
        if (value.is_number_unsigned())
            return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    }
    static bool isOfType(const Json& value, const std::vector<std::string>&)
    {
        if (!value.is_array())
            return false;
        // An empty list passes, since no item contradicts.
        for (const Json& item : value)
            if (!item.is_string())
                return false;
        return true;
    }

    std::string error_;
};

// Gives the last argument of the Reader's methods a name at the call; where it is left out, the
// key is required.
constexpr bool kOptional = false;

void ReadFactory(Reader& reader, const Json& top, ModuleInfoFactory& factory)
{
    const Json* info = reader.member(top, "Factory Info", "module info");
    // The order of these tests matters: the pointer is checked before it is dereferenced, and the
    // value is known to be an object before its keys are.
    if (!info || !reader.object(*info, "\"Factory Info\"") ||
        !reader.keys(*info, {"Vendor", "URL", "E-Mail", "Flags"}, "\"Factory Info\""))
        return;
    reader.read(*info, "Vendor", "\"Factory Info\"", factory.vendor);
    reader.read(*info, "URL", "\"Factory Info\"", factory.url);
    reader.read(*info, "E-Mail", "\"Factory Info\"", factory.email);
    // The "Flags" object itself is required, even though it may be empty.
    const Json* flags = reader.member(*info, "Flags", "\"Factory Info\"");
    if (!flags || !reader.object(*flags, "\"Flags\"") ||
        !reader.keys(*flags, {"Unicode", "Classes Discardable", "Component Non Discardable"}, "\"Flags\""))
        return;
    // A flag left out is not set.
    reader.read(*flags, "Unicode", "\"Flags\"", factory.unicode, kOptional);
    reader.read(*flags, "Classes Discardable", "\"Flags\"", factory.classesDiscardable, kOptional);
    reader.read(*flags, "Component Non Discardable", "\"Flags\"", factory.componentNonDiscardable, kOptional);
}

void ReadCompatibility(Reader& reader, const Json& top, std::vector<ModuleInfoCompatibility>& compatibility)
{
    const Json* list = reader.array(top, "Compatibility", "module info", kOptional);
    // A null list ends the loop before its first round, so an absent "Compatibility" leaves the
    // vector empty. Entries are counted from 0 in the messages.
    for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string where = "compatibility entry " + std::to_string(i);
        if (!reader.object((*list)[i], where) || !reader.keys((*list)[i], {"New", "Old"}, where))
            return;
        ModuleInfoCompatibility entry;
        reader.read((*list)[i], "New", where, entry.newCid);
        reader.read((*list)[i], "Old", where, entry.oldCids);
        // Added even if one of the reads above failed; the recorded error then makes
        // ReadModuleInfoJson discard everything.
        compatibility.push_back(std::move(entry));
    }
}

void ReadSnapshots(Reader& reader, const Json& object, const std::string& where,
                   std::vector<ModuleInfoSnapshot>& snapshots)
{
    const Json* list = reader.array(object, "Snapshots", where, kOptional);
    for (size_t i = 0; list && i < list->size(); ++i) {
        // Extends the caller's text, giving for example "class 2, snapshot 0".
        const std::string snapshotWhere = where + ", snapshot " + std::to_string(i);
        if (!reader.object((*list)[i], snapshotWhere) || !reader.keys((*list)[i], {"Scale Factor", "Path"}, snapshotWhere))
            return;
        ModuleInfoSnapshot snapshot;
        reader.read((*list)[i], "Scale Factor", snapshotWhere, snapshot.scaleFactor);
        reader.read((*list)[i], "Path", snapshotWhere, snapshot.path);
        snapshots.push_back(std::move(snapshot));
    }
}

void ReadClasses(Reader& reader, const Json& top, std::vector<ModuleInfoClass>& classes)
{
    const Json* list = reader.array(top, "Classes", "module info");
    for (size_t i = 0; list && i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string where = "class " + std::to_string(i);
        // A class that is no object or has an unknown key ends the whole loop, because the first
        // problem already decides the result.
        if (!reader.object(item, where) ||
            !reader.keys(item, {"CID", "Category", "Name", "Vendor", "Version", "SDKVersion", "Sub Categories",
                                "Class Flags", "Cardinality", "Snapshots"}, where))
            return;
        ModuleInfoClass info;
        reader.read(item, "CID", where, info.cid);
        reader.read(item, "Category", where, info.category);
        reader.read(item, "Name", where, info.name);
        reader.read(item, "Vendor", where, info.vendor);
        reader.read(item, "Version", where, info.version);
        reader.read(item, "SDKVersion", where, info.sdkVersion);
        // Besides "Snapshots" this is the only class member that may be left out; an absent
        // "Vendor" is an error, an empty one is not.
        reader.read(item, "Sub Categories", where, info.subCategories, kOptional);
        reader.read(item, "Class Flags", where, info.classFlags);
        reader.read(item, "Cardinality", where, info.cardinality);
        ReadSnapshots(reader, item, where, info.snapshots);
        classes.push_back(std::move(info));
    }
}

}  // namespace

std::string ModuleInfoJson(const ModuleInfo& info)
{
    Json compatibility = Json::array();
    for (const ModuleInfoCompatibility& entry : info.compatibility)
        compatibility.push_back({{"New", entry.newCid}, {"Old", entry.oldCids}});
    // Started as an array and not as a default Json, which would print as null when there are no
    // classes.
    Json classes = Json::array();
    for (const ModuleInfoClass& item : info.classes)
        classes.push_back(ClassJson(item));
    Json top = {
        {"Name", info.name},
        {"Version", info.version},
        {"Factory Info",
         {{"Vendor", info.factory.vendor},
          {"URL", info.factory.url},
          {"E-Mail", info.factory.email},
          {"Flags",
           {{"Unicode", info.factory.unicode},
            {"Classes Discardable", info.factory.classesDiscardable},
            {"Component Non Discardable", info.factory.componentNonDiscardable}}}}}};
    if (!compatibility.empty())
        top["Compatibility"] = compatibility;
    // Written even when empty, as ReadClasses requires the key. It is added after "Compatibility"
    // so that it comes last.
    top["Classes"] = classes;
    // By default dump throws when a string is not valid UTF-8, so the texts in info must be UTF-8.
    return top.dump(2) + "\n";
}

Parsed<ModuleInfo> ReadModuleInfoJson(const std::string& text)
{
    const Parsed<Json> parsed = ReadJson5(text);
    if (!parsed.ok())
        return Parsed<ModuleInfo>::Failure("the module info is not JSON: " + parsed.error);
    // Refers into parsed, which must therefore live until the walk is done.
    const Json& top = *parsed.value;
    Reader reader;
    // Stops at once, since the reads below need an object to look their keys up in.
    if (!reader.object(top, "the module info") ||
        !reader.keys(top, {"Name", "Version", "Factory Info", "Compatibility", "Classes"}, "module info"))
        return Parsed<ModuleInfo>::Failure(reader.error());
    ModuleInfo info;
    reader.read(top, "Name", "module info", info.name);
    reader.read(top, "Version", "module info", info.version);
    ReadFactory(reader, top, info.factory);
    ReadCompatibility(reader, top, info.compatibility);
    ReadClasses(reader, top, info.classes);
    // Judges all the reads above together, so a caller gets either complete module info or the
    // first problem.
    if (!reader.error().empty())
        return Parsed<ModuleInfo>::Failure(reader.error());
    return Parsed<ModuleInfo>::Success(std::move(info));
}

}  // namespace HostTool
