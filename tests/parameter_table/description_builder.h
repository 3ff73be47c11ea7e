#pragma once
// Parameter description records as a core would fill them, for the table's tests.
#include <cstring>
#include <string>
#include <string_view>

#include "qvcore/parameter_records.h"
#include "vst3/component/parameter_entry.h"

struct DescriptionFields {
    std::string name = "Gain";
    std::string units = "dB";
    std::string valueList;
    int32_t kind = ParameterKind::Continuous;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    bool minusInfinity = false;
    int32_t automatable = 1;
    int32_t automatableToo = 0;
    int32_t curve = 1;
};

// Zeroes the whole field, then copies at most N bytes. A text of N bytes or more fills the field
// and leaves no terminator; a shorter one is followed by zeros.
template <size_t N>
void FillText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

inline qvcore::ParameterDescription MakeDescription(const DescriptionFields& fields)
{
    qvcore::ParameterDescription description{};
    FillText(description.name, fields.name);
    FillText(description.unit, fields.units);
    FillText(description.valueList, fields.valueList);
    description.valueKind = fields.kind;
    description.minimum = fields.min;
    description.maximum = fields.max;
    description.defaultValue = fields.defaultValue;
    description.minusInfinityAtBottom = fields.minusInfinity ? 1 : 0;
    description.automatable = fields.automatable;
    description.automatableToo = fields.automatableToo;
    description.curve = fields.curve;
    return description;
}
