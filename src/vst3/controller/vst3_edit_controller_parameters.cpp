// Parameter questions, answered from the component's table and, for current values, by its core.
// Without a component every answer is the neutral one.
#include <cstring>

#include "sdk/vst/failure_answer.h"
#include "vst3/component/parameter_info.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/controller/vst3_edit_controller.h"
#include "vst3/view/vst3_editor.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

enum class Conversion { ToPlain, ToNormalized };

// The entry's conversion at 32-bit precision, as the core computes; 1 outside the table.
ParamValue Convert(const ParameterTable& table, ParamID tag, ParamValue value, Conversion conversion)
{
    const ParameterEntry* entry = table.entry(tag);
    if (entry == nullptr) {
        return 1.0;
    }
    const float single = static_cast<float>(value);
    return conversion == Conversion::ToPlain ? table.toPlain(single, entry->min, entry->max, entry->curve)
                                             : table.toNormalized(single, entry->min, entry->max, entry->curve);
}

}  // namespace

// The controller keeps no state of its own: the component's state is the instance's state.
tresult PLUGIN_API VST3EditController::setComponentState(IBStream*) { return kResultOk; }
tresult PLUGIN_API VST3EditController::setState(IBStream*) { return kResultOk; }
tresult PLUGIN_API VST3EditController::getState(IBStream*) { return kResultOk; }

int32 PLUGIN_API VST3EditController::getParameterCount()
try {
    const IPtr<VST3Plugin> plugin = component();
    return plugin ? static_cast<int32>(plugin->parameters().size()) : 0;
} catch (...) {
    return 0;
}

tresult PLUGIN_API VST3EditController::getParameterInfo(int32 index, ParameterInfo& info)
try {
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin || index < 0) {
        return kResultFalse;
    }
    return FillParameterInfo(plugin->parameters(), static_cast<uint32_t>(index), info);
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3EditController::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 text)
try {
    const IPtr<VST3Plugin> plugin = component();
    return plugin ? WriteValueText(plugin->parameters(), tag, valueNormalized, text) : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

// There is no conversion from text to value.
tresult PLUGIN_API VST3EditController::getParamValueByString(ParamID, TChar*, ParamValue&) { return kResultFalse; }

ParamValue PLUGIN_API VST3EditController::normalizedParamToPlain(ParamID tag, ParamValue value)
try {
    const IPtr<VST3Plugin> plugin = component();
    return plugin ? Convert(plugin->parameters(), tag, value, Conversion::ToPlain) : value;
} catch (...) {
    return 0.0;
}

ParamValue PLUGIN_API VST3EditController::plainParamToNormalized(ParamID tag, ParamValue value)
try {
    const IPtr<VST3Plugin> plugin = component();
    return plugin ? Convert(plugin->parameters(), tag, value, Conversion::ToNormalized) : value;
} catch (...) {
    return 0.0;
}

ParamValue PLUGIN_API VST3EditController::getParamNormalized(ParamID tag)
try {
    const IPtr<VST3Plugin> plugin = component();
    if (!plugin) {
        return 0.0;
    }
    const uint32_t onUiThread = plugin->uiThreadFlag();
    return plugin->parameters().currentNormalized(
        tag, [&plugin](CoreOpcode opcode, uint32_t arg, void* data) { return plugin->callCore(opcode, arg, data); },
        onUiThread);
} catch (...) {
    return 0.0;
}

// Values live in the core; the host's copy is never taken.
tresult PLUGIN_API VST3EditController::setParamNormalized(ParamID, ParamValue) { return kResultFalse; }

IPlugView* PLUGIN_API VST3EditController::createView(FIDString name)
try {
    if (name == nullptr || std::strcmp(name, ViewType::kEditor) != 0) {
        return nullptr;
    }
    const IPtr<VST3Plugin> plugin = component();
    // A core without an editor gets none: the host then shows its own panel of the parameters.
    if (!plugin || !plugin->coreDescription().hasEditor()) {
        return nullptr;
    }
    // The creation reference goes to the host.
    return static_cast<IPlugView*>(new VST3Editor(this, plugin.get()));
} catch (...) {
    return nullptr;
}
