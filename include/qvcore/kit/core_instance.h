#pragma once
// A base class for a core instance: the hook's requests decoded into virtual functions with
// neutral answers, so that a core overrides only what it offers. Optional: a core may answer
// the records of the contract directly instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/global_names_switch.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/hook_link.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"

namespace qvcore {

class CoreInstance {
public:
    explicit CoreInstance(const OpenInstanceRecord& open)
        : hook_(open), sampleRate_(open.sampleRate > 0.0f ? open.sampleRate : 44100.0f),
          channelFormat_(open.channelFormat)
    {
    }
    virtual ~CoreInstance() = default;
    CoreInstance(const CoreInstance&) = delete;
    CoreInstance& operator=(const CoreInstance&) = delete;

    // Every request of this instance but CloseInstance (which deletes it). Answers 1 for a request
    // without the record it needs.
    int32_t handle(CoreOpcode opcode, uint32_t arg, void* data);

protected:
    // UI thread, once after opening and once before closing.
    virtual void initialize() {}
    virtual void terminate() {}

    // Parameters, by the core's index. Values are plain, within each parameter's range. Set may
    // come from the audio thread (between blocks) as well as the UI thread.
    virtual int32_t parameterCount() const { return 0; }
    virtual void describeParameter(int32_t index, ParameterDescription& out) const { (void)index, (void)out; }
    virtual bool parameterValue(int32_t index, float& plain) const { return (void)index, (void)plain, false; }
    virtual bool setParameterValue(int32_t index, float plain) { return (void)index, (void)plain, false; }

    // Setup; the hook sends each only when the value changes. sampleRate() and channelFormat()
    // already hold the new values.
    virtual void sampleRateOrFormatChanged() {}
    virtual void setActive(bool active) { (void)active; }
    virtual int32_t latencySamples() const { return 0; }
    virtual int32_t tailSamples() const { return 0; }

    // Audio thread: the block's MIDI, then the block. No allocation, no lock, no system call.
    virtual void hostMidiEvents(const HostMidiEventsRecord& events) { (void)events; }
    virtual int32_t process(const ProcessRecord& block) = 0;

    // UI thread. saveState writes the payload the hook stores after its 12-byte header (the
    // same bytes for the same settings); loadState gets it back with the layout version it was
    // saved under; loadRawState gets a state the hook could not match to the current layout,
    // header included (see state_blob_header.h).
    virtual bool saveState(std::vector<uint8_t>& payload) const { return (void)payload, true; }
    virtual bool loadState(const uint8_t* payload, size_t size, int32_t layoutVersion)
    {
        return (void)payload, (void)layoutVersion, size == 0;
    }
    virtual bool loadRawState(const uint8_t* bytes, size_t size) { return (void)bytes, (void)size, false; }

    // UI thread: the editor inside the child window the hook gives; key and wheel events answer
    // whether the editor used them.
    virtual void editorRequest(EditorRequestRecord& request) { (void)request; }
    virtual bool keyEvent(const KeyEventRecord& event) { return (void)event, false; }
    virtual bool wheelEvent(const WheelEventRecord& event) { return (void)event, false; }

    // Requests without a function of their own (indexed values, ARA binding, the maker-specific
    // ones); 1 declines.
    virtual int32_t otherRequest(CoreOpcode opcode, uint32_t arg, void* data)
    {
        return (void)opcode, (void)arg, (void)data, 1;
    }

    const HookLink& hook() const { return hook_; }
    float sampleRate() const { return sampleRate_; }
    int32_t channelFormat() const { return channelFormat_; }

private:
    void transferState(StateTransferRecord& record);

    HookLink hook_;
    float sampleRate_;
    int32_t channelFormat_;
};

inline int32_t CoreInstance::handle(CoreOpcode opcode, uint32_t arg, void* data)
{
    switch (opcode) {
    case CoreOpcode::Initialize:
        initialize();
        return 0;
    case CoreOpcode::Terminate:
        terminate();
        return 0;
    case CoreOpcode::ChannelNameChanged:
        return otherRequest(opcode, arg, data);
    default:
        break;
    }
    if (data == nullptr)
        return 1;
    switch (opcode) {
    case CoreOpcode::GetParameterCount:
        static_cast<ParameterCountRecord*>(data)->count = parameterCount();
        return 0;
    case CoreOpcode::GetParameterDescriptions: {
        auto& record = *static_cast<ParameterDescriptionsRecord*>(data);
        if (record.descriptions == nullptr)
            return 1;
        const int32_t count = record.count < parameterCount() ? record.count : parameterCount();
        for (int32_t index = 0; index < count; ++index)
            describeParameter(index, record.descriptions[index]);
        return 0;
    }
    case CoreOpcode::GetParameterValue: {
        auto& record = *static_cast<ParameterValueRecord*>(data);
        return parameterValue(record.index, record.value) ? 0 : 1;
    }
    case CoreOpcode::SetParameterValue: {
        const auto& record = *static_cast<const ParameterValueRecord*>(data);
        return setParameterValue(record.index, record.value) ? 0 : 1;
    }
    case CoreOpcode::SetSampleRateAndFormat: {
        const auto& record = *static_cast<const SampleRateAndFormatRecord*>(data);
        if (record.sampleRate > 0.0f)
            sampleRate_ = record.sampleRate;
        channelFormat_ = record.channelFormat;
        sampleRateOrFormatChanged();
        return 0;
    }
    case CoreOpcode::GetLatency:
        static_cast<SampleCountRecord*>(data)->samples = latencySamples();
        return 0;
    case CoreOpcode::GetTailLength:
        static_cast<SampleCountRecord*>(data)->samples = tailSamples();
        return 0;
    case CoreOpcode::SetActive:
        setActive(static_cast<const ActiveRecord*>(data)->active != 0);
        return 0;
    case CoreOpcode::HostMidiEvents: {
        const auto& record = *static_cast<const HostMidiEventsRecord*>(data);
        if (record.count > 0 && record.words != nullptr && record.offsets != nullptr)
            hostMidiEvents(record);
        return 0;
    }
    case CoreOpcode::Process:
        return process(*static_cast<const ProcessRecord*>(data));
    case CoreOpcode::StateTransfer:
        transferState(*static_cast<StateTransferRecord*>(data));
        return 0;
    case CoreOpcode::LoadRawState: {
        auto& record = *static_cast<RawStateRecord*>(data);
        if (record.size < 0 || !loadRawState(static_cast<const uint8_t*>(record.bytes), static_cast<size_t>(record.size)))
            record.failed = 1;
        return 0;
    }
    case CoreOpcode::EditorRequest:
        editorRequest(*static_cast<EditorRequestRecord*>(data));
        return 0;
    case CoreOpcode::KeyEvent: {
        auto& record = *static_cast<KeyEventRecord*>(data);
        record.handled = keyEvent(record) ? 1 : 0;
        return 0;
    }
    case CoreOpcode::WheelEvent: {
        auto& record = *static_cast<WheelEventRecord*>(data);
        record.handled = wheelEvent(record) ? 1 : 0;
        return 0;
    }
    default:
        return otherRequest(opcode, arg, data);
    }
}

// The hook asks for the size, then for the payload into a buffer of exactly that size, so the
// payload is made twice; a payload whose size changed in between fails the save.
inline void CoreInstance::transferState(StateTransferRecord& record)
{
    switch (static_cast<StateTransferRequest>(record.request)) {
    case StateTransferRequest::ReportSize: {
        std::vector<uint8_t> payload;
        if (!saveState(payload)) {
            record.failed = 1;
            return;
        }
        record.payloadSize = static_cast<int32_t>(payload.size());
        return;
    }
    case StateTransferRequest::WritePayload: {
        std::vector<uint8_t> payload;
        if (!saveState(payload) || record.payload == nullptr ||
            record.payloadSize != static_cast<int32_t>(payload.size())) {
            record.failed = 1;
            return;
        }
        std::memcpy(record.payload, payload.data(), payload.size());
        return;
    }
    case StateTransferRequest::ReadPayload:
        if (record.payloadSize < 0 ||
            !loadState(static_cast<const uint8_t*>(record.payload), static_cast<size_t>(record.payloadSize),
                       record.layoutVersion))
            record.failed = 1;
        return;
    }
    record.failed = 1;  // a request this core does not know
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::CoreInstance;
#endif
