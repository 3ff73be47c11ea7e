/*
 * Writes a state to disk as a .state and a .json file, lists the states kept in a folder and reads
 * them back. The .state is the header followed by the payload; the .json repeats the layout and
 * lists the values by index and name. Reading cuts the .state where blob() joined it and accepts
 * the pair only when the .json, the header and the folder name agree on the layout. Failed file
 * access and disagreeing files come back as error text for the caller to report.
 */
#include "kept_states.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "file_bytes.h"
#include "util/utf.h"
#include "vst3/component/utf8_validation.h"

using namespace qvcore;
using Json = nlohmann::ordered_json;

namespace HostTool {
namespace {

constexpr char kDamaged[] = "not a state check-core kept (its .json or .state is damaged)";

// Callers test this before each get<T>(), so that a hand-edited file is reported as damaged. A
// float takes whole numbers too: 1 and 1.5 both pass. For uint32_t, 1 passes while -1 and 1.5 do
// not.
template <typename T>
bool Holds(const Json& object, const char* key)
{
    // Must come before object[key]: on a const Json, operator[] with a missing key is undefined
    // behaviour.
    if (!object.contains(key))
        return false;
    const Json& value = object[key];
    if constexpr (std::is_same_v<T, std::string>)
        return value.is_string();
    else if constexpr (std::is_floating_point_v<T>)
        return value.is_number();
    else if constexpr (std::is_unsigned_v<T>)
        return value.is_number_unsigned();
    else
        return value.is_number_integer();
}

}  // namespace

std::vector<uint8_t> KeptState::blob() const
{
    // The payload goes at kStateBlobHeaderSize, the offset at which ReadKeptState cuts the file
    // again, so the two must change together.
    std::vector<uint8_t> bytes(kStateBlobHeaderSize + payload.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::copy(payload.begin(), payload.end(), bytes.begin() + kStateBlobHeaderSize);
    return bytes;
}

std::string EscapedName(std::string_view raw)
{
    // Decided once for the whole name: a single invalid byte has every byte from 0x80 written as
    // hex. The backslash is doubled either way, so a name that really contains \x41 becomes \\x41
    // and is not mistaken for an escape.
    const bool utf8 = IsValidUtf8(raw);
    std::string escaped;
    for (const char c : raw) {
        // Where char is signed, a byte such as 0xE9 is negative and would never compare as 0x80 or
        // more without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (!utf8 && byte >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string LayoutFolderName(uint32_t layoutId, uint32_t layoutVersion)
{
    // Id 0x1A2B and version 3 give "layout-00001A2B-v3". ReadKeptState compares the folder's name
    // with this text exactly, so a change of format makes the states already kept unreadable.
    char name[48];
    std::snprintf(name, sizeof name, "layout-%08X-v%u", layoutId, layoutVersion);
    return name;
}

// Both directions go through wide text, because on Windows a path built from a narrow string is
// read in the system's code page and not as UTF-8.
std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::path(Util::ToUtf16(utf8)); }
std::string Utf8(const std::filesystem::path& path) { return Util::ToUtf8(path.wstring().c_str()); }

std::vector<std::filesystem::path> KeptStateFiles(const std::string& folder)
{
    // With an error code, a folder that is absent or cannot be opened gives an empty iteration
    // instead of an exception, and so an empty list.
    std::error_code failed;
    std::vector<std::filesystem::path> files;
    for (const auto& layout : std::filesystem::directory_iterator(FsPath(folder), failed)) {
        if (!layout.is_directory() || layout.path().extension() == ".making")
            continue;
        for (const auto& file : std::filesystem::directory_iterator(layout.path(), failed))
            if (file.path().extension() == ".json")
                files.push_back(file.path());
    }
    // Directory iteration has no specified order; sorting keeps a layout's states together and the
    // order the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string KeptStateName(const std::filesystem::path& json)
{
    return Utf8(json.parent_path().filename()) + "/" + Utf8(json.stem());
}

bool HoldsKeptStates(const std::filesystem::path& layoutFolder)
{
    // A folder that cannot be opened counts as holding none. So does one with only a .state, since
    // the .json is what marks a kept state.
    std::error_code failed;
    for (const auto& file : std::filesystem::directory_iterator(layoutFolder, failed))
        if (file.path().extension() == ".json")
            return true;
    return false;
}

std::optional<KeptState> ReadKeptState(const std::filesystem::path& json, std::string& error)
{
    const Parsed<std::vector<uint8_t>> text = ReadFileBytes(Utf8(json));
    std::filesystem::path statePath = json;
    statePath.replace_extension(".state");
    const Parsed<std::vector<uint8_t>> blob = ReadFileBytes(Utf8(statePath));
    if (!text.ok() || !blob.ok()) {
        error = !text.ok() ? text.error : blob.error;
        return std::nullopt;
    }
    const auto damaged = [&](const std::string& detail) {
        error = std::string(kDamaged) + (detail.empty() ? "" : ": " + detail);
        return std::nullopt;
    };
    // The last argument turns parse exceptions off: malformed text gives a discarded value, tested
    // next, before anything is looked up in it.
    const Json description = Json::parse(text.value->begin(), text.value->end(), nullptr, false);
    if (description.is_discarded() || !description.is_object() || !description.contains("values") ||
        !description["values"].is_array())
        return damaged("");
    KeptState kept;
    // Counts every value, with or without an index of its own, so that in a file without indices
    // the third value gets index 2.
    int32_t position = 0;
    for (const Json& value : description["values"]) {
        if (!value.is_object() || !Holds<std::string>(value, "name") || !Holds<float>(value, "value"))
            return damaged("");
        // States kept before the index was written hold the values in the parameters' order.
        const int32_t index = Holds<int32_t>(value, "index") ? value["index"].get<int32_t>() : position;
        kept.values.push_back({index, value["name"].get<std::string>(), value["value"].get<float>()});
        ++position;
    }
    // Checked before the header is copied and the payload cut off, both of which would run past
    // the end of a shorter file.
    if (blob.value->size() < kStateBlobHeaderSize)
        return damaged("the .state holds " + std::to_string(blob.value->size()) + " bytes, less than the module's " +
                       std::to_string(kStateBlobHeaderSize) + "-byte header");
    kept.name = Utf8(json.stem());
    std::memcpy(&kept.header, blob.value->data(), sizeof kept.header);
    kept.payload.assign(blob.value->begin() + kStateBlobHeaderSize, blob.value->end());
    // Catches a .state that was cut short or added to: a header naming 100 payload bytes with 96
    // behind it is refused.
    if (kept.header.payloadSize != kept.payload.size())
        return damaged("the .state's header names " + std::to_string(kept.header.payloadSize) +
                       " payload bytes, the file holds " + std::to_string(kept.payload.size()));
    // The layout the .json names (the earlier kept files name it too) must be the .state's.
    const bool layoutAgrees =
        Holds<uint32_t>(description, "layout id") && Holds<uint32_t>(description, "layout version") &&
        description["layout id"].get<uint32_t>() == kept.header.layoutId &&
        description["layout version"].get<uint32_t>() == kept.header.layoutVersion &&
        Utf8(json.parent_path().filename()) == LayoutFolderName(kept.header.layoutId, kept.header.layoutVersion);
    // The folder counts as well, so a pair that agrees with itself but was copied into another
    // layout's folder is refused.
    if (!layoutAgrees)
        return damaged("its .json, its .state's header and its folder name name other layouts");
    error.clear();
    return kept;
}

std::string WriteKeptState(const KeptState& kept, const std::filesystem::path& folder)
{
    // The .state goes first and its failure ends the write. KeptStateFiles finds states by their
    // .json, so a new state whose .state failed is not listed.
    if (std::string error = WriteFileBytes(Utf8(folder / FsPath(kept.name + ".state")), kept.blob()); !error.empty())
        return error;
    // Made an array explicitly: a default Json is null, and a state without values would then be
    // written as null, which ReadKeptState refuses.
    Json values = Json::array();
    for (const KeptValue& value : kept.values)
        values.push_back({{"index", value.index}, {"name", value.name}, {"value", value.value}});
    const Json description{{"layout id", kept.header.layoutId},
                           {"layout version", kept.header.layoutVersion},
                           {"payload size", kept.header.payloadSize},
                           {"values", values}};
    const std::string text = description.dump(2) + "\n";
    return WriteFileBytes(Utf8(folder / FsPath(kept.name + ".json")), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace HostTool
