#pragma once
// The table's entries in the host's VST 3 forms.
#include <cstdint>

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include "vst3/component/parameter_table.h"

// Fills id, titles, units, step count, default and flags of entry `index`; every other field
// stays as the caller passed it. kResultFalse (nothing written) outside the table.
Steinberg::tresult FillParameterInfo(const ParameterTable& table, uint32_t index, Steinberg::Vst::ParameterInfo& info);

// The value text of entry `index` at `normalized`, in UTF-16; a text that is not valid UTF-8
// is written empty. kResultFalse (nothing written) where the entry has no text for the value.
Steinberg::tresult WriteValueText(const ParameterTable& table, uint32_t index, Steinberg::Vst::ParamValue normalized,
                                  Steinberg::Vst::String128 text);
