// A stereo/mono gain core on the core kit, with the fault its configuration names laid over it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "broken_core_faults.h"
#include "broken_core_parameter_faults.h"
#include "broken_core_process_faults.h"
#include "qvcore/channel_count.h"
#include "qvcore/kit/core_dispatch.h"
#include "qvcore/kit/parameter_definition.h"
#include "qvcore/kit/state_blob_header.h"

using namespace qvcore;

namespace {

// Index into both parameters_ and values_. It holds as long as Parameters() returns gain before
// mode.
constexpr int32_t kGain = 0;

std::vector<ParameterDefinition> Parameters(Fault fault)
{
    ParameterDefinition gain{"Gain", "dB", {}, ParameterKind::Continuous, -60.0f, 12.0f, 0.0f, true, kCurveLinear};
    ParameterDefinition mode{"Mode", "", {"Soft", "Plain", "Hard"}, ParameterKind::List, 0.0f, 2.0f, 1.0f, false,
                       kCurveLinear};
    if (fault == Fault::DefaultOutsideRange || fault == Fault::DefaultClampedOnLoad)
        gain.defaultValue = 20.0f;
    if (fault == Fault::ListMismatch)
        mode.valueNames.pop_back();
    if (fault == Fault::EditorWithoutController)
        return {};
    std::vector<ParameterDefinition> parameters{gain, mode};
    LayParameterFaultOver(fault, parameters);
    return parameters;
}

class BrokenCore final : public CoreInstance {
public:
    // Members are initialised in the order they are declared, so fault_ is set before
    // Parameters(fault_) reads it. Keep that order when adding members.
    explicit BrokenCore(const OpenInstanceRecord& open)
        : CoreInstance(open), fault_(FaultFromConfig(open.coreConfig)), parameters_(Parameters(fault_))
    {
        for (const ParameterDefinition& parameter : parameters_)
            values_.push_back(parameter.defaultValue);
    }

    Fault fault() const { return fault_; }

private:
    int32_t parameterCount() const override { return static_cast<int32_t>(parameters_.size()); }
    void describeParameter(int32_t index, ParameterDescription& out) const override
    {
        DescribeParameter(parameters_[index], out);
        // Runs after the regular description and fills the whole array, so that no zero byte is
        // left in the unit.
        if (fault_ == Fault::UnterminatedUnit)
            std::memset(out.unit, 'u', sizeof out.unit);
    }
    bool parameterValue(int32_t index, float& plain) const override
    {
        if (index < 0 || index >= parameterCount())
            return false;
        plain = values_[index];
        return true;
    }
    bool setParameterValue(int32_t index, float plain) override
    {
        if (index < 0 || index >= parameterCount())
            return false;
        values_[index] = plain;
        return true;
    }
    int32_t latencySamples() const override { return fault_ == Fault::NegativeLatency ? -1 : 0; }

    int32_t process(const ProcessRecord& block) override
    {
        if (MakesAnInstrument(fault_)) {
            playInstrument(block);
            return 0;
        }
        const float gain = values_.empty() ? 1.0f : std::pow(10.0f, values_[kGain] / 20.0f);
        const int32_t frames = block.frameCount + (fault_ == Fault::WritesPastBlock ? 1 : 0);
        for (uint32_t channel = 0; channel < ChannelCount(channelFormat()); ++channel)
            for (int32_t frame = 0; frame < frames; ++frame)
                block.channels[channel][frame] *= gain;
        if (fault_ == Fault::NanOutput)
            block.channels[0][0] = std::numeric_limits<float>::quiet_NaN();
        return 0;
    }

    // A steady tone on the main pair and on the auxiliary pair, where it has one.
    void playInstrument(const ProcessRecord& block) const
    {
        auto fill = [&](float* channel) { std::fill_n(channel, block.frameCount, 0.25f); };
        fill(block.channels[0]);
        fill(block.channels[1]);
        if (fault_ == Fault::SilentAuxOutput || block.extraOutputCount < 1)
            return;
        for (float* channel : {block.extraOutputs[0][0], block.extraOutputs[0][1]})
            if (channel || fault_ == Fault::WritesAbsentAuxOutput)
                fill(channel);
    }

    // The fields as this build saves them: the values in order (reversed, or with a field more,
    // for the faults of a later build).
    std::vector<float> stateFields() const
    {
        std::vector<float> fields = values_;
        if (StoresFieldsReversed(fault_))
            std::reverse(fields.begin(), fields.end());
        if (fault_ == Fault::StateGrown)
            fields.push_back(0.5f);
        return fields;
    }
    void takeStateFields(std::vector<float> fields)
    {
        if (StoresFieldsReversed(fault_))
            std::reverse(fields.begin(), fields.end());
        fields.resize(values_.size());
        values_ = fields;
    }
    bool saveState(std::vector<uint8_t>& payload) const override
    {
        const std::vector<float> fields = stateFields();
        payload.resize(fields.size() * sizeof(float));
        std::memcpy(payload.data(), fields.data(), payload.size());
        return true;
    }
    // Version 1 converts the states of version 0: the same two values.
    bool loadRawState(const uint8_t* bytes, size_t size) override
    {
        if (fault_ == Fault::StateVersion1) {
            const std::optional<StateBlobHeader> header = StateBlobHeaderOf(bytes, size);
            if (!header || header->layoutVersion != 0 || header->payloadSize != values_.size() * sizeof(float))
                return false;
            std::vector<float> fields(values_.size());
            std::memcpy(fields.data(), bytes + kStateBlobHeaderSize, header->payloadSize);
            values_ = fields;
            return true;
        }
        return fault_ == Fault::TakesNewerState;
    }
    bool loadState(const uint8_t* payload, size_t size, int32_t) override
    {
        const size_t fieldsSize = stateFields().size() * sizeof(float);
        const bool takesShorter = fault_ == Fault::StateOverread || fault_ == Fault::StateShortTaken;
        if (size != fieldsSize && !(takesShorter && size < fieldsSize))
            return false;
        std::vector<float> fields(fieldsSize / sizeof(float), -1000.0f);
        // Whole fields only: what is missing of a shorter payload keeps its marker.
        std::memcpy(fields.data(), payload, fault_ == Fault::StateOverread ? fieldsSize : size / sizeof(float) * sizeof(float));
        if (fault_ != Fault::StateNotRestored)
            takeStateFields(fields);
        if (fault_ == Fault::DefaultClampedOnLoad)
            for (size_t index = 0; index < values_.size(); ++index)
                values_[index] = std::clamp(values_[index], parameters_[index].minimum, parameters_[index].maximum);
        return true;
    }

    Fault fault_;
    std::vector<ParameterDefinition> parameters_;
    std::vector<float> values_;
};

bool Describe(PluginFormat format, const DescribeRequest& request, CoreDescription& description)
{
    const Fault fault = FaultFromConfig(request.coreConfig);
    if (fault == Fault::DescribeRefused && format == PluginFormat::Vst3)
        return false;
    description.setText(DescriptionField::VendorName, "Quorvel");
    description.setText(DescriptionField::ProductName, "QvBroken");
    description.setText(DescriptionField::PluginName, "Broken Gain");
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setText(DescriptionField::IdentifierName, "BrokenGan");
    description.setUint32(DescriptionField::ClassCode, 0x42524B4E);
    description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Stereo);
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::NoEditor, 1);
    if (fault != Fault::NoLayout) {
        description.setInt32(DescriptionField::StereoLayout, 1);
        description.setInt32(DescriptionField::MonoLayout, 1);
    }
    switch (fault) {
    case Fault::UnterminatedName:
        std::memset(description.bytes + DescriptionField::PluginName.offset, 'n', DescriptionField::PluginName.extent);
        break;
    case Fault::LongName:
        description.setText(DescriptionField::PluginName, std::string(70, 'n'));
        break;
    case Fault::InstrumentAndMidi:
        description.setInt32(DescriptionField::Instrument, 1);
        description.setInt32(DescriptionField::EffectTakesMidi, 1);
        break;
    case Fault::EffectAuxOutputs:
        description.setUint32(DescriptionField::AuxOutputCount, 1);
        break;
    case Fault::TooManyAuxInputs:
        description.setUint32(DescriptionField::AuxInputCount, 17);
        break;
    case Fault::DefaultFormatNotOffered:
        description.setInt32(DescriptionField::DefaultChannelFormat, 8);
        break;
    case Fault::NoController:
        description.setInt32(DescriptionField::SeparateController, 0);
        break;
    case Fault::EditorWithoutController:
        description.setInt32(DescriptionField::SeparateController, 0);
        description.setInt32(DescriptionField::NoEditor, 0);
        description.setInt32(DescriptionField::DefaultEditorWidth, 400);
        description.setInt32(DescriptionField::DefaultEditorHeight, 300);
        break;
    case Fault::EditorOfNoSize:
        description.setInt32(DescriptionField::NoEditor, 0);
        break;
    case Fault::Latin1Vendor:
        description.setText(DescriptionField::VendorName, "M\xFCller Audio");
        break;
    case Fault::Latin1Name:
        description.setText(DescriptionField::PluginName, "Broken G\xE4in");
        break;
    case Fault::StateVersion1:
        description.setUint32(DescriptionField::StateLayoutVersion, 1);
        break;
    case Fault::SilentAuxOutput:
    case Fault::WritesAbsentAuxOutput:
        description.setInt32(DescriptionField::Instrument, 1);
        description.setInt32(DescriptionField::MonoLayout, 0);
        description.setUint32(DescriptionField::AuxOutputCount, 1);
        break;
    default:
        break;
    }
    DescribeProcessFault(fault, description);
    return true;
}

const CoreProduct kProduct{
    Describe,
    [](const OpenInstanceRecord& record) -> std::unique_ptr<CoreInstance> {
        if (const Fault fault = FaultFromConfig(record.coreConfig); IsProcessFault(fault))
            return MakeProcessFaultCore(fault, record);
        return std::make_unique<BrokenCore>(record);
    },
};

// The faults the kit's decoding would not let through, made on the raw records.
bool BreakRequest(const BrokenCore& core, CoreOpcode opcode, void* data, int32_t& answer)
{
    switch (opcode) {
    case CoreOpcode::GetParameterDescriptions:
        if (core.fault() != Fault::ParametersOverrun)
            return false;
        {
            auto& record = *static_cast<ParameterDescriptionsRecord*>(data);
            std::memset(static_cast<void*>(record.descriptions + record.count), 0, sizeof(ParameterDescription));
        }
        return false;  // then described as usual
    case CoreOpcode::SetSampleRateAndFormat:
        if (core.fault() != Fault::RejectsMono ||
            static_cast<SampleRateAndFormatRecord*>(data)->channelFormat != ChannelFormat::Mono)
            return false;
        answer = 1;
        return true;
    case CoreOpcode::StateTransfer: {
        auto& record = *static_cast<StateTransferRecord*>(data);
        if (record.request != static_cast<int32_t>(StateTransferRequest::WritePayload))
            return false;
        if (core.fault() == Fault::StateOverrun) {
            std::memset(record.payload, 0, static_cast<size_t>(record.payloadSize) + 4);
        } else if (core.fault() == Fault::StateShortWrite) {
            // Four bytes, the rest of what it reported left as it found it.
            std::memset(record.payload, 0, 4);
        } else {
            return false;
        }
        answer = 0;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t magic, int32_t opcode, uint32_t arg,
                                                             void* instance, void* data)
{
    const auto request = static_cast<CoreOpcode>(opcode);
    int32_t answer = 0;
    // The cores of the processing faults are no BrokenCore: they have nothing to break here.
    const auto* broken = magic == kHookMagic && instance != nullptr && data != nullptr && request != CoreOpcode::CloseInstance
                             ? dynamic_cast<const BrokenCore*>(static_cast<CoreInstance*>(instance))
                             : nullptr;
    if (broken && BreakRequest(*broken, request, data, answer))
        return answer;
    return DispatchCoreRequest(kProduct, magic, opcode, arg, instance, data);
}
