#include "state_cut_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "check_progress.h"
#include "guarded_memory.h"
#include "hook/state_blob.h"
#include "parameter_check.h"
#include "qvcore/state_records.h"
#include "state_archive.h"
#include "state_transfer.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr float kOpeningRate = 44100.0f;
constexpr size_t kEveryLengthUpTo = 256;

// Every length below the payload's for a short one; for a long one every 4-byte boundary of its
// start, and lengths around its middle and its end.
std::vector<size_t> CutLengths(size_t payloadSize)
{
    std::vector<size_t> lengths;
    for (size_t length = 0; length < payloadSize; ++length) {
        const bool fieldBoundary = length < kEveryLengthUpTo && length % 4 == 0;
        const bool nearTheMiddle = length + 2 >= payloadSize / 2 && length <= payloadSize / 2 + 2;
        const bool nearTheEnd = length + 5 >= payloadSize;
        if (payloadSize <= kEveryLengthUpTo || fieldBoundary || nearTheMiddle || nearTheEnd)
            lengths.push_back(length);
    }
    return lengths;
}

// The two ways the module hands a cut state over: whole, through LoadRawState, when the header
// names more payload than there is; the payload alone, through a read request, when the header
// names the shorter payload (a state of this layout version an earlier build wrote shorter).
enum class HandedAs { Whole, Payload };

struct CutState {
    std::string name;
    std::vector<uint8_t> blob;  // the module's header and the payload, whole
    bool thisLayout;            // the module hands this build a shorter payload of it
};

std::string Plain(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Why the values the instance holds are not valid ones, or "".
std::string InvalidValue(const CoreInstanceSession& instance, const std::vector<ParameterDescription>& parameters)
{
    for (size_t index = 0; index < parameters.size(); ++index) {
        const ParameterDescription& parameter = parameters[index];
        const std::optional<float> value = ParameterValue(instance, static_cast<int32_t>(index));
        if (value && !(std::isfinite(*value) && *value >= parameter.minimum && *value <= parameter.maximum))
            return "parameter " + std::to_string(index) + " \"" + EscapedName(ParameterName(parameter)) +
                   "\" comes back " + Plain(*value) + ", outside " + Plain(parameter.minimum) + " .. " +
                   Plain(parameter.maximum);
    }
    return "";
}

// Hands the state cut to length payload bytes to a new instance; the reason it was taken with
// values that are not valid, or "".
std::string HandCut(const CoreConnection& core, const CoreDescription& product,
                    const std::vector<ParameterDescription>& parameters, const CutState& state, size_t length,
                    HandedAs handedAs)
{
    CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    bool taken = false;
    if (handedAs == HandedAs::Whole) {
        GuardedMemory bytes(kStateBlobHeaderSize + length);
        std::memcpy(bytes.data(), state.blob.data(), bytes.size());
        RawStateRecord raw{};
        raw.size = static_cast<int32_t>(bytes.size());
        raw.bytes = bytes.data();
        taken = instance.call(CoreOpcode::LoadRawState, 1, &raw) == 0 && !raw.failed;
    } else {
        GuardedMemory bytes(length);
        std::memcpy(bytes.data(), state.blob.data() + kStateBlobHeaderSize, length);
        StateTransferRecord read{};
        read.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
        read.payloadSize = static_cast<int32_t>(length);
        read.payload = bytes.data();
        read.layoutVersion = static_cast<int32_t>(product.stateLayoutVersion());
        instance.call(CoreOpcode::StateTransfer, 1, &read);
        taken = !read.failed;
    }
    return taken ? InvalidValue(instance, parameters) : "";
}

void CheckCutState(const CoreConnection& core, const CoreDescription& product,
                   const std::vector<ParameterDescription>& parameters, const CutState& state, Report& report)
{
    const std::string check = "cut " + state.name;
    const size_t payloadSize = state.blob.size() - kStateBlobHeaderSize;
    const std::vector<size_t> lengths = CutLengths(payloadSize);
    int handed = 0;
    for (const HandedAs handedAs : {HandedAs::Whole, HandedAs::Payload}) {
        if (handedAs == HandedAs::Payload && !state.thisLayout)
            continue;
        const std::string form = handedAs == HandedAs::Whole ? "whole, its header naming " + std::to_string(payloadSize) +
                                                                   " payload bytes (LoadRawState)"
                                                             : "as a payload of its own size (loadState)";
        for (const size_t length : lengths) {
            // An empty payload of this layout is a state the module takes without asking the core.
            if (handedAs == HandedAs::Payload && length == 0)
                continue;
            const std::string cut = "cut to " + std::to_string(length) + " of its " + std::to_string(payloadSize) +
                                    " payload bytes and handed over " + form;
            NoteCheck(check, "the core read past the end of the state " + cut +
                                 ": check the size it is handed before reading each field, and refuse a state "
                                 "shorter than its fields (set failed)");
            ++handed;
            if (const std::string invalid = HandCut(core, product, parameters, state, length, handedAs);
                !invalid.empty()) {
                report.fail(check, "taken " + cut + ", and " + invalid +
                                       ": refuse a state shorter than its fields (set failed), or restore valid values");
                return;
            }
        }
    }
    report.pass(check, std::to_string(handed) + " cuts refused or restored to valid values, none read past its end");
}

}  // namespace

void CheckCutStates(const CoreConnection& core, const CoreDescription& product,
                    const std::vector<ParameterDescription>& parameters, const std::string& keptFolder, Report& report)
{
    std::vector<CutState> states;
    std::string problem;
    if (const std::optional<KeptState> own =
            StateOfThisBuild(core, product, parameters, "every-parameter-moved", true, problem))
        states.push_back({"state of this build", own->blob(), true});
    for (const std::filesystem::path& json : keptFolder.empty() ? std::vector<std::filesystem::path>{}
                                                                 : KeptStateFiles(keptFolder)) {
        std::string error;
        const std::optional<KeptState> kept = ReadKeptState(json, error);
        // A damaged state and another product's are named by the comparison.
        if (!kept || (kept->header.layoutId != product.stateLayoutId() &&
                      !LegacyLayoutIdAccepted(product, kept->header.layoutId)))
            continue;
        states.push_back({"state " + KeptStateName(json), kept->blob(),
                          kept->header.layoutVersion == product.stateLayoutVersion()});
    }
    for (const CutState& state : states)
        if (state.blob.size() > kStateBlobHeaderSize)
            CheckCutState(core, product, parameters, state, report);
}

}  // namespace HostTool
