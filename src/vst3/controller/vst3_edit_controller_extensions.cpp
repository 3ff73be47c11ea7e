// The host-side extensions: MIDI controller mapping, the channel context the host reports, and
// the maker's own hosts' debug transport and presets request, each forwarded to the core.
#include <mutex>
#include <optional>
#include <string>

#include "qvcore/extension_records.h"
#include "sdk/vst/failure_answer.h"
#include "util/utf.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/controller/vst3_edit_controller.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The maker's interfaces answer 0 when the core took the request, 1 otherwise.
int32 MakerAnswer(int32_t coreResult) { return coreResult == 0 ? 0 : 1; }

}  // namespace

tresult PLUGIN_API VST3EditController::getMidiControllerAssignment(int32, int16, CtrlNumber midiControllerNumber,
                                                                   ParamID& id)
try {
    // Every bus and channel map to the same proxies.
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin || midiControllerNumber < 0) {
        return kResultFalse;
    }
    const std::optional<uint32_t> proxy =
        plugin->parameters().controllerProxyIndex(static_cast<uint32_t>(midiControllerNumber));
    if (!proxy) {
        return kResultFalse;
    }
    id = *proxy;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3EditController::setChannelContextInfos(IAttributeList* list)
try {
    if (list == nullptr) {
        return kResultFalse;
    }
    String128 name{};
    const tresult read = list->getString(ChannelContext::kChannelNameKey, name, 255);
    if (read != kResultOk) {
        return read;
    }
    // A long name fills the buffer to its last byte: cut it so that it always ends.
    name[127] = 0;
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin) {
        return kResultOk;
    }
    static_assert(sizeof(wchar_t) == sizeof(TChar), "UTF-16 on both sides");
    plugin->setChannelName(Util::ToUtf8(reinterpret_cast<const wchar_t*>(name)));
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

int32 PLUGIN_API VST3EditController::sendData(const void* data, uint64 size)
try {
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin) {
        return 1;
    }
    DebugTransportDataRecord record{data, size};
    return MakerAnswer(plugin->callCore(CoreOpcode::DebugTransportData, 1, &record));
} catch (...) {
    return 1;
}

int32 PLUGIN_API VST3EditController::sendBuffer(void* buffer, int32 size)
try {
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin) {
        return 1;
    }
    DebugTransportBufferRecord record{};
    record.buffer = size == 0 ? nullptr : buffer;
    record.size = size;
    return MakerAnswer(plugin->callCore(CoreOpcode::DebugTransportBuffer, 1, &record));
} catch (...) {
    return 1;
}

int32 PLUGIN_API VST3EditController::presetRequest(int64 value, int32 number, bool flag)
try {
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin) {
        return 1;
    }
    PresetRequestRecord record{};
    record.value = value;
    record.number = number;
    record.flag = flag ? 1 : 0;
    // Taken as the hook's own operations take it; callCore lets go of it while the core runs.
    std::lock_guard<InstanceLock> guard(plugin->instanceLock());
    return MakerAnswer(plugin->callCore(CoreOpcode::PresetRequest, 1, &record));
} catch (...) {
    return 1;
}
