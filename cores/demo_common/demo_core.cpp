#include "demo_core.h"

#include <algorithm>
#include <cstring>

#include "qvcore/editor_records.h"
#include "qvcore/state_records.h"
#include "state_codec.h"

namespace {

constexpr int32_t kFormatMono = 0;
constexpr int32_t kFormatStereo = 1;

}  // namespace

int32_t MainChannelCount(int32_t channelFormat)
{
    switch (channelFormat) {
    case kFormatMono: return 1;
    case kFormatStereo: return 2;
    default: return 0;
    }
}

DemoCore::DemoCore(const DemoCoreIdentity& identity, ParameterSet parameters, const OpenInstanceRecord& open)
    : identity_(identity),
      parameters_(std::move(parameters)),
      hook_(open.hookCallback, open.hook),
      sampleRate_(open.sampleRate > 0.0f ? open.sampleRate : 44100.0f),
      channelFormat_(open.channelFormat)
{
}

DemoCore::~DemoCore() { replacePanel(nullptr); }

int32_t DemoCore::handle(CoreOpcode opcode, uint32_t arg, void* data)
{
    (void)arg;
    if (data == nullptr) {
        // Initialize, Terminate and CloseInstance carry nothing; every other request needs its
        // record.
        return opcode == CoreOpcode::Initialize || opcode == CoreOpcode::Terminate ? 0 : 1;
    }
    switch (opcode) {
    case CoreOpcode::GetParameterCount:
        static_cast<ParameterCountRecord*>(data)->count = parameters_.count();
        return 0;
    case CoreOpcode::GetParameterDescriptions: {
        auto& record = *static_cast<ParameterDescriptionsRecord*>(data);
        if (record.descriptions == nullptr)
            return 1;
        const int32_t count = std::clamp(record.count, 0, parameters_.count());
        for (int32_t index = 0; index < count; ++index)
            parameters_.describe(index, record.descriptions[index]);
        return 0;
    }
    case CoreOpcode::GetParameterValue: {
        auto& record = *static_cast<ParameterValueRecord*>(data);
        if (!parameters_.contains(record.index))
            return 1;
        record.value = parameters_.value(record.index);
        return 0;
    }
    case CoreOpcode::SetParameterValue: {
        const auto& record = *static_cast<const ParameterValueRecord*>(data);
        if (!parameters_.contains(record.index))
            return 1;
        setParameterFromHost(record.index, record.value);
        return 0;
    }
    case CoreOpcode::SetSampleRateAndFormat: {
        const auto& record = *static_cast<const SampleRateAndFormatRecord*>(data);
        if (record.sampleRate > 0.0f)
            sampleRate_ = record.sampleRate;
        channelFormat_ = record.channelFormat;
        prepare();
        return 0;
    }
    case CoreOpcode::GetLatency:
        static_cast<SampleCountRecord*>(data)->samples = 0;
        return 0;
    case CoreOpcode::GetTailLength:
        static_cast<SampleCountRecord*>(data)->samples = tailSamples();
        return 0;
    case CoreOpcode::SetActive:
        if (static_cast<const ActiveRecord*>(data)->active != 0)
            prepare();
        midi_.clear();
        return 0;
    case CoreOpcode::HostMidiEvents: {
        const auto& record = *static_cast<const HostMidiEventsRecord*>(data);
        if (record.count <= 0 || record.words == nullptr || record.offsets == nullptr)
            return 0;
        for (int32_t i = 0; i < record.count; ++i)
            midi_.add(record.words[i], static_cast<int32_t>(record.offsets[i]));
        return 0;
    }
    case CoreOpcode::Process: {
        const auto& block = *static_cast<const ProcessRecord*>(data);
        midi_.sortByOffset();
        if (block.frameCount > 0 && block.channels != nullptr)
            process(block);
        midi_.clear();
        return 0;
    }
    case CoreOpcode::StateTransfer:
        transferState(*static_cast<StateTransferRecord*>(data));
        return 0;
    case CoreOpcode::LoadRawState:
        loadRawState(*static_cast<RawStateRecord*>(data));
        return 0;
    case CoreOpcode::EditorRequest:
        editorRequest(*static_cast<EditorRequestRecord*>(data));
        return 0;
    default:
        return 1;  // key and wheel events stay unhandled; the rest is not offered
    }
}

void DemoCore::setParameterFromHost(int32_t index, float plain)
{
    parameters_.setValue(index, plain);
    showValuesInPanel();
}

void DemoCore::showValuesInPanel()
{
    std::unique_lock<std::mutex> guard(panelMutex_, std::try_to_lock);
    if (guard.owns_lock() && panel_)
        panel_->showValuesLater();
}

void DemoCore::editFromPanel(ParameterGesture gesture, int32_t index, float plain)
{
    if (gesture == ParameterGesture::Change)
        parameters_.setValue(index, plain);
    hook_.sendGesture(gesture, index, parameters_.value(index));
}

void DemoCore::transferState(StateTransferRecord& record)
{
    switch (static_cast<StateTransferRequest>(record.request)) {
    case StateTransferRequest::ReportSize:
        record.payloadSize = static_cast<int32_t>(EncodedStateSize(parameters_));
        return;
    case StateTransferRequest::WritePayload: {
        const std::vector<uint8_t> state = EncodeState(identity_.stateMagic, parameters_);
        if (record.payload == nullptr || record.payloadSize < static_cast<int32_t>(state.size())) {
            record.failed = 1;
            return;
        }
        std::memcpy(record.payload, state.data(), state.size());
        record.payloadSize = static_cast<int32_t>(state.size());
        return;
    }
    case StateTransferRequest::ReadPayload:
        if (record.payloadSize < 0 ||
            !DecodeState(identity_.stateMagic, static_cast<const uint8_t*>(record.payload),
                         static_cast<size_t>(record.payloadSize), parameters_)) {
            record.failed = 1;
            return;
        }
        showValuesInPanel();
        return;
    }
    record.failed = 1;  // a request this core does not know
}

void DemoCore::loadRawState(RawStateRecord& record)
{
    if (record.size < 0 ||
        !DecodeRawState(identity_.stateMagic, identity_.stateLayoutId, static_cast<const uint8_t*>(record.bytes),
                        static_cast<size_t>(record.size), parameters_)) {
        record.failed = 1;
        return;
    }
    showValuesInPanel();
}

void DemoCore::editorRequest(EditorRequestRecord& record)
{
    // Making and destroying windows sends messages that the hook's window hands back to the core
    // as requests on this same thread, so the lock guards only the pointer, never window work.
    switch (static_cast<EditorRequestKind>(record.kind)) {
    case EditorRequestKind::Open:
        replacePanel(nullptr);
        if (record.childWindow != nullptr)
            replacePanel(ParameterPanel::Open(record.childWindow, identity_.title, parameters_,
                                              [this](ParameterGesture gesture, int32_t index, float plain) {
                                                  editFromPanel(gesture, index, plain);
                                              }));
        break;
    case EditorRequestKind::SizeChanged: {
        std::lock_guard<std::mutex> guard(panelMutex_);
        record.coreWindow = panel_ ? panel_->window() : nullptr;
        break;
    }
    case EditorRequestKind::Close:
        replacePanel(nullptr);
        break;
    default:
        break;  // the panel has a fixed size and handles its own window messages
    }
}

void DemoCore::replacePanel(std::unique_ptr<ParameterPanel> panel)
{
    {
        std::lock_guard<std::mutex> guard(panelMutex_);
        panel_.swap(panel);
    }
    panel.reset();  // the old panel's windows go outside the lock
}
