#pragma once
// Texts of parameter values, as UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "vst3/component/parameter_entry.h"

// The text for plain value p of the entry; nothing when the entry's kind or value list gives none.
std::optional<std::string> ValueText(const ParameterEntry& entry, float plain);

// Steps between min and max the host may offer: 0 continuous, 1 on/off, else the whole units
// of the range (never negative, never past int32).
int32_t StepCount(const ParameterEntry& entry);

// The number of names in the entry's value list (0 when it is empty).
size_t ValueNameCount(const ParameterEntry& entry);

// The decimal numbers round(min) .. round(max) joined by TAB, when both are at least 0 and there
// are at most 100 of them; else empty.
std::string GeneratedValueList(float min, float max);
