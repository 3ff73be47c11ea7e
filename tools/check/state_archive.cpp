#include "state_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "hook/state_blob.h"
#include "kept_parameter_match.h"
#include "kept_states.h"
#include "parameter_check.h"
#include "qvcore/state_records.h"
#include "state_transfer.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr float kOpeningRate = 44100.0f;
constexpr uint8_t kPrefill = 0x3C;

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::vector<std::string> EscapedNames(const std::vector<ParameterDescription>& parameters)
{
    std::vector<std::string> names;
    for (const ParameterDescription& parameter : parameters)
        names.push_back(EscapedName(ParameterName(parameter)));
    return names;
}

// Restores the kept state into a new instance as the module hands it over: through loadState
// when its layout is this build's, whole through LoadRawState otherwise.
bool Restore(const CoreInstanceSession& instance, const CoreDescription& product, KeptState& kept)
{
    if (kept.header.layoutId == product.stateLayoutId() && kept.header.layoutVersion == product.stateLayoutVersion()) {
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
    std::vector<uint8_t> blob = kept.blob();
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

// A parameter fault leaves no parameter list to match kept values against.
bool ParametersFailed(const CoreConnection& core, const CoreDescription& product,
                      const std::vector<ParameterDescription>& parameters)
{
    if (!parameters.empty())
        return false;
    const CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    ParameterCountRecord count{};
    return instance.call(CoreOpcode::GetParameterCount, 1, &count) == 0 && count.count != 0;
}

// Compares one kept state with this build: what changed in the parameter list, and each value it
// restores.
void CompareState(const CoreConnection& core, const CoreDescription& product,
                  const std::vector<ParameterDescription>& parameters, const std::optional<KeptState>& current,
                  KeptState& state, const std::string& check, Report& report)
{
    const std::string version = "layout version " + std::to_string(state.header.layoutVersion);
    const bool sameLayout = state.header.layoutVersion == product.stateLayoutVersion();
    const std::string raise = "raise StateLayoutVersion and convert " + version + " in loadRawState";
    if (sameLayout && current && state.header.payloadSize != current->header.payloadSize)
        report.warn(check, "the payload is " + std::to_string(current->header.payloadSize) + " bytes under " + version +
                               ", the kept state's " + std::to_string(state.header.payloadSize) + ": " + raise);
    // check-core of kit 1.2.0 kept the states of a failed run, without values, as the reference.
    if (state.values.empty() && !parameters.empty())
        report.warn(check, "kept without values (by a run whose checks failed): it compares nothing; move its "
                           "layout folder away and run --save-states again to keep this build's");
    const ParameterMatch match = MatchKeptValues(state.values, EscapedNames(parameters));
    std::vector<std::string> changes;
    for (const MatchedValue& value : match.values)
        if (const std::string change = ChangeText(value); !change.empty())
            changes.push_back(change);
    if (sameLayout && !state.values.empty() && !match.added.empty()) {
        std::string added;
        for (size_t index : match.added)
            added += (added.empty() ? "" : ", ") + ("parameter " + std::to_string(index) + " \"" +
                                                   EscapedName(ParameterName(parameters[index])) + "\"");
        report.warn(check, "the parameter list grew under " + version + " (" + added +
                               " is new): a kept state leaves it as the core sets it; " + raise);
    }

    CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    if (!Restore(instance, product, state)) {
        report.fail(check, "this build refuses it (" + version + ", " + std::to_string(state.payload.size()) + " bytes)");
        return;
    }
    std::vector<std::string> differences;
    // Under the layout version it was kept with, a host's song holds the same parameters by the
    // same indices and names: a move or a rename there is a fault. A new layout version may rename
    // and move them, as long as the values come back.
    if (sameLayout && !changes.empty()) {
        for (const std::string& change : changes)
            differences.push_back(change);
        differences.back() += ": hosts address parameters by index and show them by name; keep each parameter's "
                              "index and name under " + version + ", or " + raise;
    }
    for (const MatchedValue& value : match.values) {
        if (!value.index)
            continue;
        const std::optional<float> restored = ParameterValue(instance, static_cast<int32_t>(*value.index));
        if (!restored || !SameValue(*restored, value.kept.value))
            differences.push_back("\"" + value.name + "\" restores " + (restored ? Plain(*restored) : "nothing") +
                                  " instead of " + Plain(value.kept.value));
    }
    std::string note = std::to_string(state.values.size()) + " values restored";
    if (!sameLayout)
        for (const std::string& change : changes)
            note += "; " + change;
    report.verdict(check, differences, note);
}

}  // namespace

std::optional<KeptState> StateOfThisBuild(const CoreConnection& core, const CoreDescription& product,
                                          const std::vector<ParameterDescription>& parameters, const std::string& name,
                                          bool moved, std::string& problem)
{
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
        problem = saved.problem;
        return std::nullopt;
    }
    KeptState kept;
    kept.name = name;
    kept.payload = std::move(saved.payload);
    kept.header = {product.stateLayoutId(), product.stateLayoutVersion(), static_cast<uint32_t>(kept.payload.size())};
    const std::vector<std::string> names = EscapedNames(parameters);
    for (size_t index = 0; index < parameters.size(); ++index)
        if (const std::optional<float> value = ParameterValue(instance, static_cast<int32_t>(index)))
            kept.values.push_back({static_cast<int32_t>(index), names[index], *value});
    return kept;
}

void SaveStates(const CoreConnection& core, const CoreDescription& product,
                const std::vector<ParameterDescription>& parameters, const std::string& folder, Report& report)
{
    const std::string layout = LayoutFolderName(product.stateLayoutId(), product.stateLayoutVersion());
    const std::string check = "save states " + layout;
    // States of a build that fails a check would be the reference for every later build.
    if (report.failures() > 0) {
        report.warn(check, "not saved: states are kept only from a run in which every check passed");
        return;
    }
    const std::filesystem::path target = FsPath(folder) / FsPath(layout);
    std::error_code failed;
    if (std::filesystem::is_directory(target, failed)) {
        if (HoldsKeptStates(target)) {
            report.pass(check, "kept already: the states of this layout stay the reference");
            return;
        }
        // An empty folder holds nothing to keep; one with other files is the vendor's.
        if (!std::filesystem::remove(target, failed)) {
            report.fail(check, Utf8(target) + " holds no kept state but other files: move them away, then run again");
            return;
        }
    } else if (std::filesystem::exists(target, failed)) {
        report.fail(check, Utf8(target) + " is there and is no folder: move it away, then run again");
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
        std::string problem;
        const std::optional<KeptState> kept = StateOfThisBuild(core, product, parameters, name, moved, problem);
        const std::string error = kept ? WriteKeptState(*kept, making) : "the core " + problem;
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
    const std::vector<std::filesystem::path> kept = KeptStateFiles(folder);
    if (kept.empty()) {
        report.pass("compare states", "no states kept in " + folder + " yet: --save-states keeps this build's");
        return;
    }
    if (ParametersFailed(core, product, parameters)) {
        report.warn("compare states", "skipped: the parameter descriptions failed their check (the FAIL parameters "
                                      "line), so the values the kept states restore cannot be matched to this "
                                      "build's parameters; mend them, then run again");
        return;
    }
    std::string problem;
    const std::optional<KeptState> current = StateOfThisBuild(core, product, parameters, "current", false, problem);
    for (const std::filesystem::path& json : kept) {
        const std::string check = "state " + KeptStateName(json);
        std::string error;
        std::optional<KeptState> state = ReadKeptState(json, error);
        if (!state) {
            report.fail(check, error);
            continue;
        }
        if (state->header.layoutId != product.stateLayoutId() && !LegacyLayoutIdAccepted(product, state->header.layoutId)) {
            report.fail(check, "kept with layout id " + Hex(state->header.layoutId) + ", this build's is " +
                                   Hex(product.stateLayoutId()) +
                                   ": the states of another product (or of a StateLayoutId since changed), which the "
                                   "module hands this build whole and it refuses; give --compare-states this "
                                   "product's states folder");
            continue;
        }
        CompareState(core, product, parameters, current, *state, check, report);
    }
}

}  // namespace HostTool
