// TEMPORARY while the component is assembled: each engineer moves the bodies of their part into
// its own file and deletes them here. This file must be gone before the work is done.
#include "vst3/component/vst3_plugin.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// ---- part "setup"
tresult PLUGIN_API VST3Plugin::initialize(FUnknown* context) { return AudioEffect::initialize(context); }
tresult PLUGIN_API VST3Plugin::setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) { return kNotImplemented; }
tresult PLUGIN_API VST3Plugin::connect(IConnectionPoint* other) { return AudioEffect::connect(other); }
tresult PLUGIN_API VST3Plugin::disconnect(IConnectionPoint* other) { return AudioEffect::disconnect(other); }
tresult PLUGIN_API VST3Plugin::notify(IMessage*) { return kResultOk; }
int32_t VST3Plugin::onHookOpcode21(uint32_t, int32_t, int32_t, int64_t) { return 5; }
void VST3Plugin::getHostInfo(HostInfoRecord& record) { PluginHook::getHostInfo(record); }
bool VST3Plugin::onHookOpcode10(uint8_t& out) { return PluginHook::onHookOpcode10(out); }
bool VST3Plugin::onHookOpcode16(int32_t, int32_t, int32_t, int64_t, void*) { return false; }
void VST3Plugin::onHookOpcode17(bool&, int32_t&, int32_t&) {}
IPtr<IComponentHandler> VST3Plugin::componentHandler() { return nullptr; }
