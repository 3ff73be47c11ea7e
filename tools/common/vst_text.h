#pragma once
// Texts in the fixed-size fields of VST 3 records, read without trusting their terminators.
#include <cstddef>
#include <string>

#include "pluginterfaces/vst/vsttypes.h"

namespace HostTool {

std::string Utf8Of(const Steinberg::Vst::String128& text);
// A char8 field of size bytes: up to the first NUL or the field's end.
std::string FieldText(const char* field, size_t size);

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

}  // namespace HostTool
