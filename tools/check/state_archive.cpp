#include "state_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "file_bytes.h"
#include "parameter_check.h"
#include "qvcore/state_records.h"
#include "state_transfer.h"
#include "util/utf.h"

using namespace qvcore;
using Json = nlohmann::ordered_json;

namespace HostTool {
namespace {

constexpr float kOpeningRate = 44100.0f;
constexpr uint8_t kPrefill = 0x3C;

std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::path(Util::ToUtf16(utf8)); }
std::string Utf8(const std::filesystem::path& path) { return Util::ToUtf8(path.wstring().c_str()); }

std::string LayoutFolderName(uint32_t id, uint32_t version)
{
    char name[48];
    std::snprintf(name, sizeof name, "layout-%08X-v%u", id, version);
    return name;
}

struct KeptValue {
    std::string name;
    float value;
};

// One state of a build: its layout, its payload and the values it holds.
struct KeptState {
    std::string name;
    StateBlobHeader header{};
    std::vector<uint8_t> payload;
    std::vector<KeptValue> values;
    std::string problem;
};

KeptState StateOf(const CoreConnection& core, const CoreDescription& product,
                  const std::vector<ParameterDescription>& parameters, const std::string& name, bool moved)
{
    KeptState kept{name, {}, {}, {}, ""};
    CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    for (size_t index = 0; index < parameters.size() && moved; ++index) {
        const ParameterDescription& parameter = parameters[index];
        float value = ValueAt(parameter, 0.25f);
        if (value == parameter.defaultValue)
            value = ValueAt(parameter, 0.75f);
        SetParameter(instance, static_cast<int32_t>(index), value, 1);
    }
    SavedState saved = SaveState(instance, kPrefill);
    if (!saved.problem.empty()) {
        kept.problem = saved.problem;
        return kept;
    }
    kept.payload = std::move(saved.payload);
    kept.header = {product.stateLayoutId(), product.stateLayoutVersion(), static_cast<uint32_t>(kept.payload.size())};
    for (size_t index = 0; index < parameters.size(); ++index)
        if (const std::optional<float> value = ParameterValue(instance, static_cast<int32_t>(index)))
            kept.values.push_back({ParameterName(parameters[index]), *value});
    return kept;
}

std::string WriteKept(const KeptState& kept, const std::filesystem::path& folder)
{
    std::vector<uint8_t> blob(kStateBlobHeaderSize + kept.payload.size());
    std::memcpy(blob.data(), &kept.header, sizeof kept.header);
    std::copy(kept.payload.begin(), kept.payload.end(), blob.begin() + kStateBlobHeaderSize);
    if (std::string error = WriteFileBytes(Utf8(folder / (kept.name + ".state")), blob); !error.empty())
        return error;
    Json values = Json::array();
    for (const KeptValue& value : kept.values)
        values.push_back({{"name", value.name}, {"value", value.value}});
    const Json description{{"layout id", kept.header.layoutId},
                           {"layout version", kept.header.layoutVersion},
                           {"payload size", kept.header.payloadSize},
                           {"values", values}};
    const std::string text = description.dump(2) + "\n";
    return WriteFileBytes(Utf8(folder / (kept.name + ".json")), std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<KeptState> ReadKept(const std::filesystem::path& json, std::string& error)
{
    const Parsed<std::vector<uint8_t>> text = ReadFileBytes(Utf8(json));
    std::filesystem::path statePath = json;
    statePath.replace_extension(".state");
    const Parsed<std::vector<uint8_t>> blob = ReadFileBytes(Utf8(statePath));
    if (!text.ok() || !blob.ok()) {
        error = !text.ok() ? text.error : blob.error;
        return std::nullopt;
    }
    // The folder is the vendor's: a file edited or damaged there is told, never trusted.
    const Json description = Json::parse(text.value->begin(), text.value->end(), nullptr, false);
    const bool readable = !description.is_discarded() && description.is_object() && description.contains("values") &&
                          description["values"].is_array() && blob.value->size() >= kStateBlobHeaderSize;
    error = "not a state check-core kept (its .json or .state is damaged)";
    if (!readable)
        return std::nullopt;
    KeptState kept;
    kept.name = Utf8(json.stem());
    std::memcpy(&kept.header, blob.value->data(), sizeof kept.header);
    kept.payload.assign(blob.value->begin() + kStateBlobHeaderSize, blob.value->end());
    for (const Json& value : description["values"]) {
        if (!value.is_object() || !value.contains("name") || !value["name"].is_string() || !value.contains("value") ||
            !value["value"].is_number())
            return std::nullopt;
        kept.values.push_back({value["name"].get<std::string>(), value["value"].get<float>()});
    }
    error.clear();
    return kept;
}

// Restores the kept state into a new instance as the module hands it over: through loadState
// when its layout is this build's, whole through LoadRawState otherwise.
bool Restore(const CoreInstanceSession& instance, const CoreDescription& product, KeptState& kept)
{
    if (kept.header.layoutId == product.stateLayoutId() && kept.header.layoutVersion == product.stateLayoutVersion() &&
        kept.header.payloadSize == kept.payload.size()) {
        if (kept.payload.empty())
            return true;
        StateTransferRecord read{};
        read.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
        read.payloadSize = static_cast<int32_t>(kept.payload.size());
        read.payload = kept.payload.data();
        read.layoutVersion = static_cast<int32_t>(kept.header.layoutVersion);
        instance.call(CoreOpcode::StateTransfer, 1, &read);
        return !read.failed;
    }
    std::vector<uint8_t> blob(kStateBlobHeaderSize + kept.payload.size());
    std::memcpy(blob.data(), &kept.header, sizeof kept.header);
    std::copy(kept.payload.begin(), kept.payload.end(), blob.begin() + kStateBlobHeaderSize);
    RawStateRecord raw{};
    raw.size = static_cast<int32_t>(blob.size());
    raw.bytes = blob.data();
    return instance.call(CoreOpcode::LoadRawState, 1, &raw) == 0 && !raw.failed;
}

bool SameValue(float restored, float kept) { return std::fabs(restored - kept) <= 1e-5f * std::max(1.0f, std::fabs(kept)); }

std::string Plain(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void SaveStates(const CoreConnection& core, const CoreDescription& product,
                const std::vector<ParameterDescription>& parameters, const std::string& folder, Report& report)
{
    const std::string layout = LayoutFolderName(product.stateLayoutId(), product.stateLayoutVersion());
    const std::string check = "save states " + layout;
    const std::filesystem::path target = FsPath(folder) / FsPath(layout);
    std::error_code failed;
    if (std::filesystem::exists(target, failed)) {
        report.pass(check, "kept already: the states of this layout stay the reference");
        return;
    }
    std::filesystem::path making = target;
    making += ".making";  // complete before it takes the layout's name
    std::filesystem::remove_all(making, failed);
    if (!std::filesystem::create_directories(making, failed)) {
        report.fail(check, "cannot make the folder " + Utf8(making) + ": " + failed.message());
        return;
    }
    for (const auto& [name, moved] : {std::pair<const char*, bool>{"defaults", false}, {"every-parameter-moved", true}}) {
        const KeptState kept = StateOf(core, product, parameters, name, moved);
        const std::string error = kept.problem.empty() ? WriteKept(kept, making) : "the core " + kept.problem;
        if (!error.empty()) {
            report.fail(check, std::string(name) + ": " + error);
            std::filesystem::remove_all(making, failed);
            return;
        }
    }
    std::filesystem::rename(making, target, failed);
    if (failed)
        report.fail(check, "cannot name the folder " + Utf8(target) + ": " + failed.message());
    else
        report.pass(check, "2 states with their values in " + Utf8(target));
}

void CompareStates(const CoreConnection& core, const CoreDescription& product,
                   const std::vector<ParameterDescription>& parameters, const std::string& folder, Report& report)
{
    std::error_code failed;
    std::vector<std::filesystem::path> kept;
    for (const auto& layout : std::filesystem::directory_iterator(FsPath(folder), failed)) {
        if (!layout.is_directory() || layout.path().extension() == ".making")
            continue;
        for (const auto& file : std::filesystem::directory_iterator(layout.path(), failed))
            if (file.path().extension() == ".json")
                kept.push_back(file.path());
    }
    std::sort(kept.begin(), kept.end());
    if (kept.empty()) {
        report.pass("compare states", "no states kept in " + folder + " yet: --save-states keeps this build's");
        return;
    }
    const KeptState current = StateOf(core, product, parameters, "current", false);
    for (const std::filesystem::path& json : kept) {
        const std::string check = "state " + Utf8(json.parent_path().filename()) + "/" + Utf8(json.stem());
        std::string error;
        std::optional<KeptState> state = ReadKept(json, error);
        if (!state) {
            report.fail(check, error);
            continue;
        }
        // The same layout version must mean the same layout.
        if (state->header.layoutId == product.stateLayoutId() && state->header.layoutVersion == product.stateLayoutVersion()) {
            const std::string version = "layout version " + std::to_string(product.stateLayoutVersion());
            if (current.problem.empty() && state->header.payloadSize != current.header.payloadSize)
                report.warn(check, "the payload is " + std::to_string(current.header.payloadSize) + " bytes under " +
                                       version + ", the kept state's " + std::to_string(state->header.payloadSize) +
                                       ": raise StateLayoutVersion and convert " + version + " in loadRawState");
            std::vector<std::string> keptNames, names;
            for (const KeptValue& value : state->values)
                keptNames.push_back(value.name);
            for (const ParameterDescription& parameter : parameters)
                names.push_back(ParameterName(parameter));
            if (keptNames != names)
                report.warn(check, "the parameter list changed under " + version +
                                       ": raise StateLayoutVersion and convert " + version + " in loadRawState");
        }
        CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
        if (!Restore(instance, product, *state)) {
            report.fail(check, "this build refuses it (layout version " + std::to_string(state->header.layoutVersion) +
                                   ", " + std::to_string(state->payload.size()) + " bytes)");
            continue;
        }
        std::vector<std::string> differences;
        for (const KeptValue& value : state->values) {
            const auto found = std::find_if(parameters.begin(), parameters.end(),
                                            [&](const ParameterDescription& p) { return ParameterName(p) == value.name; });
            if (found == parameters.end()) {
                differences.push_back("\"" + value.name + "\" is no parameter of this build");
                continue;
            }
            const std::optional<float> restored = ParameterValue(instance, static_cast<int32_t>(found - parameters.begin()));
            if (!restored || !SameValue(*restored, value.value))
                differences.push_back("\"" + value.name + "\" restores " + (restored ? Plain(*restored) : "nothing") +
                                      " instead of " + Plain(value.value));
        }
        report.verdict(check, differences, std::to_string(state->values.size()) + " values restored");
    }
}

}  // namespace HostTool
