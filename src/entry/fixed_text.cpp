#include "entry/fixed_text.h"

#include "util/text.h"

#include <cstring>
#include <string>

void CopyCutText(char* field, size_t fieldSize, std::string_view text)
{
    if (fieldSize == 0)
        return;
    std::string cut(text.substr(0, text.find('\0')));
    Util::TruncateUtf8(cut, fieldSize - 1);
    std::memset(field, 0, fieldSize);
    // TruncateUtf8 blanks a broken tail with NULs, so the text ends at the first NUL.
    std::memcpy(field, cut.c_str(), std::strlen(cut.c_str()));
}
