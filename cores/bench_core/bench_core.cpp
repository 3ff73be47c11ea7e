// bench_core.dll: a gain that touches every sample, with MIDI and parameters, and a state payload.
// The process path neither allocates nor locks, so what the benchmark counts there is the hook's.
// A CoreConfig of "controller" describes the product with a separate edit controller.
#include <array>
#include <cstring>
#include <vector>

#include "bench_core.h"
#include "qvcore/channel_count.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/instance_records.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"

using namespace qvcore;

namespace {

struct Instance {
    bool open = false;
    int32_t channelFormat = ChannelFormat::Stereo;
    std::array<float, kBenchCoreParameterCount> parameters{};
    uint32_t midiSum = 0;  // kept so the event words are really read
    BenchCoreTally tally{};
};

std::array<Instance, kBenchCoreMaxInstances> instances;
// One payload shared by all instances; a restore through one of them changes what the others save.
std::vector<uint8_t> statePayload;

constexpr uint32_t kStateLayoutId = 0x42454E43;
constexpr uint32_t kStateLayoutVersion = 1;

int32_t Describe(DescribeRequest& request)
{
    CoreDescription& description = *request.description;
    description.setText(DescriptionField::VendorName, "Quorvel Bench");
    description.setText(DescriptionField::ProductName, "BenchGain");
    description.setText(DescriptionField::PluginName, "Bench Gain");
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setText(DescriptionField::IdentifierName, "BNC");
    description.setUint32(DescriptionField::ClassCode, 0x42454E43);
    description.setUint32(DescriptionField::SubcategoryMask, 0x88);
    description.setUint32(DescriptionField::StateLayoutId, kStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kStateLayoutVersion);
    description.setInt32(DescriptionField::EffectTakesMidi, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::Surround71Layout, 1);
    description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Stereo);
    if (std::strcmp(request.coreConfig, "controller") == 0)
        description.setInt32(DescriptionField::SeparateController, 1);
    return 0;
}

// The first closed slot; kBenchCoreMaxInstances when all are open.
int32_t NextFreeSlot()
{
    int32_t index = 0;
    while (index < kBenchCoreMaxInstances && instances[static_cast<size_t>(index)].open)
        ++index;
    return index;
}

int32_t OpenInstance(const OpenInstanceRecord& record)
{
    const int32_t index = NextFreeSlot();
    if (index >= kBenchCoreMaxInstances) {
        *record.instanceHandle = nullptr;
        return 1;
    }
    Instance& instance = instances[static_cast<size_t>(index)];
    instance = Instance{};
    instance.open = true;
    instance.channelFormat = record.channelFormat;
    instance.parameters.fill(0.5f);
    *record.instanceHandle = &instance;
    return 0;
}

void DescribeParameters(ParameterDescriptionsRecord& record)
{
    // Stops at the smaller of the caller's count and the core's, so neither array is overrun.
    for (int32_t i = 0; i < record.count && i < kBenchCoreParameterCount; ++i) {
        ParameterDescription& parameter = record.descriptions[i];
        // Copies five characters without a terminator and puts the digit at index 5. Nothing here
        // ends the name, so the record has to arrive zeroed. One digit suffices up to Gain 9.
        std::memcpy(parameter.name, "Gain ", 5);
        parameter.name[5] = static_cast<char>('1' + i);
        parameter.automatable = 1;
        parameter.minimum = 0.0f;
        parameter.maximum = 1.0f;
        parameter.defaultValue = 0.5f;
        parameter.curve = 1;
    }
}

// y = g x + (1 - g) / 4 keeps every sample near 0.25 whatever the gain, so no block of the
// benchmark ever runs into denormals.
int32_t Process(Instance& instance, const ProcessRecord& record)
{
    const uint32_t channels = ChannelCount(instance.channelFormat);
    // Parameter 0 between 0 and 1 gives a gain from 0.5 to 0.9. At 0.5 the gain is 0.7 and the
    // offset 0.075: a sample of 0.25 stays at 0.25, while silence climbs to 0.075 and then 0.1275
    // when the same buffer is processed again.
    const float gain = 0.5f + 0.4f * instance.parameters[0];
    const float offset = (1.0f - gain) * 0.25f;
    for (uint32_t c = 0; c < channels; ++c) {
        float* samples = record.channels[c];
        // A channel without a buffer is skipped, yet it still counts in the samples below.
        if (!samples)
            continue;
        for (int32_t i = 0; i < record.frameCount; ++i)
            samples[i] = samples[i] * gain + offset;
    }
    ++instance.tally.blocks;
    // Widened before multiplying so that the product is formed in 64 bits; 512 stereo frames add
    // 1024.
    instance.tally.samples += static_cast<uint64_t>(record.frameCount) * channels;
    return 0;
}

// Folds each word and its offset into a running sum, which may wrap since it is unsigned.
void ReceiveMidi(Instance& instance, const HostMidiEventsRecord& record)
{
    for (int32_t i = 0; i < record.count; ++i)
        instance.midiSum += record.words[i] ^ record.offsets[i];
    instance.tally.midiEvents += static_cast<uint64_t>(record.count);
}

// Used in two steps: the caller asks for the size, then comes back with a buffer of exactly that
// length. WritePayload copies from the core to the caller, ReadPayload the other way. Failure is
// told in the record, because Answer returns 0 for this opcode either way.
void TransferState(StateTransferRecord& record)
{
    const int32_t size = static_cast<int32_t>(statePayload.size());
    switch (static_cast<StateTransferRequest>(record.request)) {
    case StateTransferRequest::ReportSize:
        record.payloadSize = size;
        break;
    case StateTransferRequest::WritePayload:
        // A different length copies nothing, which protects both buffers. An empty payload is a
        // success without a memcpy, as its data pointer may be null.
        if (record.payloadSize != size)
            record.failed = 1;
        else if (size > 0)
            std::memcpy(record.payload, statePayload.data(), statePayload.size());
        break;
    case StateTransferRequest::ReadPayload:
        if (record.payloadSize != size)
            record.failed = 1;
        else if (size > 0)
            std::memcpy(statePayload.data(), record.payload, statePayload.size());
        break;
    default:
        record.failed = 1;
    }
}

int32_t Answer(CoreOpcode opcode, Instance* instance, void* data)
{
    switch (opcode) {
    case CoreOpcode::Describe:
        return Describe(*static_cast<DescribeRequest*>(data));
    case CoreOpcode::OpenInstance:
        return OpenInstance(*static_cast<OpenInstanceRecord*>(data));
    case CoreOpcode::GetParameterCount:
        static_cast<ParameterCountRecord*>(data)->count = kBenchCoreParameterCount;
        return 0;
    case CoreOpcode::GetParameterDescriptions:
        DescribeParameters(*static_cast<ParameterDescriptionsRecord*>(data));
        return 0;
    case CoreOpcode::StateTransfer:
        TransferState(*static_cast<StateTransferRecord*>(data));
        return 0;
    default:
        break;
    }
    if (!instance)
        return 1;
    switch (opcode) {
    case CoreOpcode::CloseInstance:
        instance->open = false;
        return 0;
    case CoreOpcode::GetParameterValue:
    case CoreOpcode::SetParameterValue: {
        auto& record = *static_cast<ParameterValueRecord*>(data);
        if (record.index < 0 || record.index >= kBenchCoreParameterCount)
            return 1;
        if (opcode == CoreOpcode::GetParameterValue) {
            record.value = instance->parameters[static_cast<size_t>(record.index)];
        } else {
            instance->parameters[static_cast<size_t>(record.index)] = record.value;
            ++instance->tally.parameterChanges;
        }
        return 0;
    }
    case CoreOpcode::SetSampleRateAndFormat:
        instance->channelFormat = static_cast<SampleRateAndFormatRecord*>(data)->channelFormat;
        return 0;
    case CoreOpcode::HostMidiEvents:
        ReceiveMidi(*instance, *static_cast<HostMidiEventsRecord*>(data));
        return 0;
    case CoreOpcode::Process:
        return Process(*instance, *static_cast<ProcessRecord*>(data));
    default:
        return 0;  // latency, tail and the rest: the zeroed records are the answer
    }
}

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t, void* instance,
                                                             void* data)
{
    const bool needsNoRecord = opcode == static_cast<int32_t>(CoreOpcode::Initialize) ||
                               opcode == static_cast<int32_t>(CoreOpcode::Terminate) ||
                               opcode == static_cast<int32_t>(CoreOpcode::CloseInstance);
    if (magic != kHookMagic || (!data && !needsNoRecord))
        return 1;
    return Answer(static_cast<CoreOpcode>(opcode), static_cast<Instance*>(instance), data);
}

// Replaces the shared payload, so no state transfer may be running meanwhile. A negative size
// counts as 0.
extern "C" __declspec(dllexport) void BenchCoreSetStateSize(int32_t bytes)
{
    statePayload.assign(static_cast<size_t>(bytes > 0 ? bytes : 0), 0);
    for (size_t i = 0; i < statePayload.size(); ++i)
        statePayload[i] = static_cast<uint8_t>(i * 131 + 7);
}

extern "C" __declspec(dllexport) bool BenchCoreReadTally(int32_t openIndex, BenchCoreTally* tally)
{
    if (openIndex < 0 || openIndex >= kBenchCoreMaxInstances || !instances[static_cast<size_t>(openIndex)].open)
        return false;
    *tally = instances[static_cast<size_t>(openIndex)].tally;
    return true;
}

// Parameters, formats and MIDI sums stay as they are, so measuring can go on with the same
// instances.
extern "C" __declspec(dllexport) void BenchCoreClearTallies()
{
    for (Instance& instance : instances)
        instance.tally = BenchCoreTally{};
}

extern "C" __declspec(dllexport) int32_t BenchCoreNextInstance() { return NextFreeSlot(); }
