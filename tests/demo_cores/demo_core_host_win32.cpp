#include "demo_core_host.h"

#include <windows.h>

#include <cstring>

#include "qvcore/instance_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"

using namespace qvcore;

void DemoCoreHost::ModuleRelease::operator()(void* module) const
{
    FreeLibrary(static_cast<HMODULE>(module));
}

// Each early return leaves instance_ null, which is what opened() tests. The core is given the
// addresses of this object and of instance_, so the object must stay where it was built; the
// deleted copy operations keep it there.
DemoCoreHost::DemoCoreHost(const char* fileName, int32_t channelFormat) : module_(LoadLibraryA(fileName))
{
    if (!module_)
        return;
    core_ = reinterpret_cast<CoreCallbackFn>(GetProcAddress(static_cast<HMODULE>(module_.get()), "PluginCoreCallback"));
    if (!core_)
        return;
    OpenInstanceRecord record{};
    record.hookCallback = &DemoCoreHost::hookCallback;
    record.hook = this;
    record.formatCode = static_cast<int32_t>(PluginFormat::Vst3);
    record.instanceHandle = &instance_;
    record.sampleRate = kTestSampleRate;
    record.channelFormat = channelFormat;
    // There is no instance to name yet, so this request bypasses call() and passes null. The core
    // writes its handle through record.instanceHandle, and Initialize then goes out with it.
    core_(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, &record);
    call(CoreOpcode::Initialize, nullptr);
}

DemoCoreHost::~DemoCoreHost()
{
    // The destructor body runs before module_ is released, so the core's code is still loaded for
    // both requests.
    if (instance_) {
        call(CoreOpcode::Terminate, nullptr);
        call(CoreOpcode::CloseInstance, nullptr);
    }
}

// Returns 1 for a wrong magic number or a null instance, and 0 for everything else, including
// opcodes it does not record.
int32_t DemoCoreHost::hookCallback(int32_t magic, int32_t opcode, uint32_t, void* instance, void* data)
{
    if (magic != kHookMagic || instance == nullptr)
        return 1;
    if (opcode == static_cast<int32_t>(HookOpcode::ParameterGesture) && data != nullptr) {
        const auto& record = *static_cast<const ParameterGestureRecord*>(data);
        static_cast<DemoCoreHost*>(instance)->gestures_.push_back(
            {static_cast<ParameterGesture>(record.gesture), record.index, record.value});
    }
    return 0;
}

int32_t DemoCoreHost::call(CoreOpcode opcode, void* data, uint32_t arg)
{
    return core_(kHookMagic, static_cast<int32_t>(opcode), arg, instance_, data);
}

// Needs the loaded function but no open instance, so it passes null where call() would pass
// instance_.
int32_t DemoCoreHost::describe(PluginFormat format, CoreDescription& description) const
{
    DescribeRequest request{};
    request.formatCode = static_cast<int32_t>(format);
    request.description = &description;
    return core_(kHookMagic, static_cast<int32_t>(CoreOpcode::Describe), 1, nullptr, &request);
}

std::vector<ParameterDescription> DemoCoreHost::parameterDescriptions()
{
    ParameterCountRecord count{};
    if (call(CoreOpcode::GetParameterCount, &count) != 0 || count.count <= 0)
        return {};
    // The core writes into this array, so the count has to be known before the array is made.
    std::vector<ParameterDescription> descriptions(count.count);
    ParameterDescriptionsRecord record{};
    record.count = count.count;
    record.descriptions = descriptions.data();
    call(CoreOpcode::GetParameterDescriptions, &record);
    return descriptions;
}

void DemoCoreHost::setParameter(int32_t index, float plain)
{
    ParameterValueRecord record{index, plain};
    call(CoreOpcode::SetParameterValue, &record, 0);
}

float DemoCoreHost::parameter(int32_t index)
{
    ParameterValueRecord record{index, 0.0f};
    call(CoreOpcode::GetParameterValue, &record);
    return record.value;
}

void DemoCoreHost::activate()
{
    ActiveRecord record{1};
    call(CoreOpcode::SetActive, &record, 0);
}

void DemoCoreHost::sendMidi(const std::vector<TimedMidiWord>& events)
{
    std::vector<uint32_t> words;
    std::vector<uint32_t> offsets;
    for (const TimedMidiWord& event : events) {
        words.push_back(event.word);
        offsets.push_back(event.offset);
    }
    // The two arrays run in parallel: words[i] belongs to offsets[i]. Both are locals, so the
    // pointers hold only until the call returns.
    HostMidiEventsRecord record{};
    record.count = static_cast<int32_t>(events.size());
    record.words = words.data();
    record.offsets = offsets.data();
    call(CoreOpcode::HostMidiEvents, &record, 0);
}

int32_t DemoCoreHost::process(AudioBlock& block)
{
    // The hook's layout: main channels, then two pointers per extra output bus.
    std::vector<float*> channels;
    for (auto& channel : block.main)
        channels.push_back(channel.data());
    for (auto& channel : block.extra)
        channels.push_back(channel.data());
    TransportRecord transport{};
    ProcessRecord record{};
    // The first main channel sets the length for the whole block, so no other channel may be
    // shorter.
    record.frameCount = block.main.empty() ? 0 : static_cast<int32_t>(block.main[0].size());
    record.channels = channels.data();
    record.transport = &transport;
    if (!block.extra.empty()) {
        record.extraOutputCount = 1;
        // With two main and two extra channels the list holds four pointers and the extra bus
        // starts at index 2. Take this address after the last push_back, because a growing vector
        // can move its storage.
        record.extraOutputs[0] = channels.data() + block.main.size();
    }
    return call(CoreOpcode::Process, &record, 0);
}

bool DemoCoreHost::saveState(std::vector<uint8_t>& state)
{
    // Saving takes two requests: the first asks for the size, the second fills a buffer of exactly
    // that size.
    StateTransferRecord size{};
    size.request = static_cast<int32_t>(StateTransferRequest::ReportSize);
    call(CoreOpcode::StateTransfer, &size);
    if (size.failed || size.payloadSize < 0)
        return false;
    state.assign(size.payloadSize, 0);
    StateTransferRecord write{};
    write.request = static_cast<int32_t>(StateTransferRequest::WritePayload);
    write.payloadSize = size.payloadSize;
    write.payload = state.data();
    call(CoreOpcode::StateTransfer, &write);
    // A changed size counts as failure too: a core that announces 40 bytes and then reports 36
    // gives false.
    return !write.failed && write.payloadSize == size.payloadSize;
}

bool DemoCoreHost::loadState(const std::vector<uint8_t>& state)
{
    std::vector<uint8_t> copy = state;  // the record's pointer is not const
    StateTransferRecord read{};
    read.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
    read.payloadSize = static_cast<int32_t>(copy.size());
    read.payload = copy.data();
    read.layoutVersion = 1;
    call(CoreOpcode::StateTransfer, &read);
    return !read.failed;
}

bool DemoCoreHost::loadRawState(const std::vector<uint8_t>& state)
{
    RawStateRecord record{};
    record.size = static_cast<int32_t>(state.size());
    record.bytes = state.data();
    call(CoreOpcode::LoadRawState, &record);
    return !record.failed;
}
