#include "core_session.h"

#include <cstring>

#include "check_progress.h"
#include "guarded_memory.h"

#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"
#include "qvcore/text_field.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr char kHostName[] = "qvhost check-core";

// Answers as a hook with no host behind it: no editor to resize, no channel name, no values.
int32_t StandInHook(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data)
{
    (void)arg;
    if (magic != kHookMagic)
        return static_cast<int32_t>(HookResult::WrongMagic);
    if (opcode < 0 || opcode > kHighestHookOpcode)
        return static_cast<int32_t>(HookResult::UnknownOpcode);
    if (instance == nullptr)
        return static_cast<int32_t>(HookResult::NoInstance);
    switch (static_cast<HookOpcode>(opcode)) {
    case HookOpcode::GetHostInfo: {
        if (data == nullptr)
            return static_cast<int32_t>(HookResult::NoRecord);
        auto& info = *static_cast<HostInfoRecord*>(data);
        info.nameLength = static_cast<int32_t>(sizeof kHostName - 1);
        info.name = kHostName;
        info.zero = 0;
        info.offersExtension = 0;
        return static_cast<int32_t>(HookResult::Done);
    }
    case HookOpcode::GetChannelName:
        if (data == nullptr)
            return static_cast<int32_t>(HookResult::NoRecord);
        static_cast<ChannelNameRecord*>(data)->known = 0;
        return static_cast<int32_t>(HookResult::Done);
    case HookOpcode::ResizeEditor:
        return static_cast<int32_t>(HookResult::Declined);
    default:
        return static_cast<int32_t>(HookResult::Done);
    }
}

}  // namespace

int32_t CoreConnection::describe(PluginFormat format, CoreDescription& description) const
{
    // The request and the description end at a no-access page, as every record check-core hands out.
    GuardedMemory requestMemory(sizeof(DescribeRequest));
    GuardedMemory descriptionMemory(sizeof(CoreDescription));
    std::memset(requestMemory.data(), 0, requestMemory.size());
    std::memset(descriptionMemory.data(), 0, descriptionMemory.size());
    auto* request = reinterpret_cast<DescribeRequest*>(requestMemory.data());
    CopyTextField(request->coreConfig, coreConfig);
    CopyTextField(request->shortName, shortName);
    request->formatCode = static_cast<int32_t>(format);
    request->description = reinterpret_cast<CoreDescription*>(descriptionMemory.data());
    NoteCall(CoreOpcode::Describe);
    const int32_t answer = callback(kHookMagic, static_cast<int32_t>(CoreOpcode::Describe), 1, nullptr, request);
    std::memcpy(&description, descriptionMemory.data(), sizeof description);
    return answer;
}

CoreInstanceSession::CoreInstanceSession(const CoreConnection& core, float sampleRate, int32_t channelFormat)
    : core_(core)
{
    OpenInstanceRecord open{};
    open.hookCallback = StandInHook;
    open.hook = this;
    CopyTextField(open.corePath, core.corePath);
    CopyTextField(open.coreConfig, core.coreConfig);
    CopyTextField(open.shortName, core.shortName);
    open.formatCode = static_cast<int32_t>(PluginFormat::Vst3);
    open.instanceHandle = &handle_;
    open.sampleRate = sampleRate;
    open.channelFormat = channelFormat;
    NoteCall(CoreOpcode::OpenInstance);
    core.callback(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, &open);
    call(CoreOpcode::Initialize, 1, nullptr);
}

CoreInstanceSession::~CoreInstanceSession()
{
    call(CoreOpcode::Terminate, 1, nullptr);
    call(CoreOpcode::CloseInstance, 1, nullptr);
}

int32_t CoreInstanceSession::call(CoreOpcode opcode, uint32_t arg, void* data) const
{
    NoteCall(opcode);
    return core_.callback(kHookMagic, static_cast<int32_t>(opcode), arg, handle_, data);
}

}  // namespace HostTool
