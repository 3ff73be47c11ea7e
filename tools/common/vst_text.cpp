/*
 * Turns fixed-size text fields into ordinary strings, ending at the first NUL or at the field's
 * end.
 */
#include "vst_text.h"

#include <algorithm>
#include <cstring>

#include "util/utf.h"

namespace HostTool {

std::string Utf8Of(const Steinberg::Vst::String128& text)
{
    // The extra zeroed element ends the text when all 128 are used.
    wchar_t copy[129] = {};
    std::memcpy(copy, text, sizeof(Steinberg::Vst::String128));
    return Util::ToUtf8(copy);
}

std::string FieldText(const char* field, size_t size)
{
    return std::string(field, std::find(field, field + size, '\0'));
}

}  // namespace HostTool
