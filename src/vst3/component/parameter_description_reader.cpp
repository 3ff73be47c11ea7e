#include "vst3/component/parameter_description_reader.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "util/text.h"
#include "vst3/component/value_text.h"

using namespace qvcore;

namespace {

// Up to the first NUL, never past the field, whether or not its terminator was forced.
template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return {field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N};
}

template <typename T>
void AppendBytes(const T& value, std::string& key)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The text as EntryFromDescription sees it once the last byte is forced to NUL, with its length.
template <size_t N>
void AppendText(const char (&field)[N], std::string& key)
{
    const std::string_view text = FieldText(field).substr(0, N - 1);
    AppendBytes(text.size(), key);
    key.append(text);
}

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

void ForceTextTerminators(ParameterDescription& description)
{
    // A name that fills its whole field loses its last character here, leaving at most
    // kParameterNameSize - 1.
    description.name[kParameterNameSize - 1] = '\0';
    description.unit[kParameterUnitSize - 1] = '\0';
    description.valueList[kParameterValueListSize - 1] = '\0';
}

bool TextTerminatorsInPlace(const ParameterDescription& description)
{
    return description.name[kParameterNameSize - 1] == '\0' && description.unit[kParameterUnitSize - 1] == '\0' &&
           description.valueList[kParameterValueListSize - 1] == '\0';
}

ParameterEntry EntryFromDescription(const ParameterDescription& description, uint32_t id)
{
    ParameterEntry entry;
    entry.id = id;
    entry.kind = description.valueKind;
    entry.curve = description.curve;
    entry.name = Util::LongestLine(FieldText(description.name));
    entry.units = Util::LongestLine(FieldText(description.unit));
    // Not passed through the line picker: the names in it are needed in full.
    entry.valueList = std::string(FieldText(description.valueList));
    entry.min = FiniteOrZero(description.minimum);
    entry.max = FiniteOrZero(description.maximum);
    entry.defaultValue = FiniteOrZero(description.defaultValue);
    entry.minusInfinityAtMin = description.minusInfinityAtBottom != 0;
    // The record has two flags for this, and either one is enough.
    entry.automatable = description.automatable != 0 || description.automatableToo != 0;
    // Has to follow the assignments of min and max, since the generated names are made from the
    // cleaned range. Names supplied by the core are kept.
    if (entry.kind == ParameterKind::SteppedList && entry.valueList.empty())
        entry.valueList = GeneratedValueList(entry.min, entry.max);
    return entry;
}

void AppendReadFields(const ParameterDescription& description, std::string& key)
{
    AppendText(description.name, key);
    AppendText(description.unit, key);
    AppendText(description.valueList, key);
    AppendBytes(description.valueKind, key);
    AppendBytes(description.automatable, key);
    AppendBytes(description.automatableToo, key);
    AppendBytes(description.minimum, key);
    AppendBytes(description.maximum, key);
    AppendBytes(description.defaultValue, key);
    AppendBytes(description.minusInfinityAtBottom, key);
    AppendBytes(description.curve, key);
}
