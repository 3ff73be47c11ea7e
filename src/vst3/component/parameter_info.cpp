#include "vst3/component/parameter_info.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "util/utf.h"
#include "vst3/component/utf8_validation.h"
#include "vst3/component/value_text.h"

namespace {

constexpr size_t kString128Units = 128;

// At most 127 units and a terminating 0.
void CopyToString128(std::string_view utf8, Steinberg::Vst::String128 field)
{
    const std::wstring utf16 = Util::ToUtf16(utf8);
    const size_t length = std::min(utf16.size(), kString128Units - 1);
    for (size_t i = 0; i < length; ++i)
        field[i] = static_cast<Steinberg::Vst::TChar>(utf16[i]);
    field[length] = 0;
}

}  // namespace

Steinberg::tresult FillParameterInfo(const ParameterTable& table, uint32_t index, Steinberg::Vst::ParameterInfo& info)
{
    const ParameterEntry* entry = table.entry(index);
    if (!entry)
        return Steinberg::kResultFalse;
    info.id = index;
    CopyToString128(entry->name, info.title);
    CopyToString128(entry->name, info.shortTitle);
    CopyToString128(entry->units, info.units);
    info.stepCount = StepCount(*entry);
    info.defaultNormalizedValue = table.toNormalized(entry->defaultValue, entry->min, entry->max, entry->curve);
    info.flags = 0;
    if (entry->automatable)
        info.flags |= Steinberg::Vst::ParameterInfo::kCanAutomate;
    if (table.isBypass(*entry))
        info.flags |= Steinberg::Vst::ParameterInfo::kIsBypass;
    // One name for each step: hosts offer a menu of the names instead of a slider.
    if (info.stepCount > 0 && ValueNameCount(*entry) == static_cast<size_t>(info.stepCount) + 1)
        info.flags |= Steinberg::Vst::ParameterInfo::kIsList;
    return Steinberg::kResultOk;
}

Steinberg::tresult WriteValueText(const ParameterTable& table, uint32_t index, Steinberg::Vst::ParamValue normalized,
                                  Steinberg::Vst::String128 text)
{
    const std::optional<std::string> value = table.valueText(index, static_cast<float>(normalized));
    if (!value)
        return Steinberg::kResultFalse;
    // A text that is not valid UTF-8 is shown as empty, and the call still succeeds.
    CopyToString128(IsValidUtf8(*value) ? std::string_view(*value) : std::string_view(), text);
    return Steinberg::kResultOk;
}
