#pragma once
// Texts copied into the fixed, NUL-terminated char fields of the SDK's information records.
#include <cstddef>
#include <string_view>

// Cuts text to at most fieldSize - 1 bytes, never inside a UTF-8 sequence, and copies it with
// its terminator; the rest of the field is zeroed.
void CopyCutText(char* field, size_t fieldSize, std::string_view text);

template <size_t N>
void CopyCutText(char (&field)[N], std::string_view text)
{
    CopyCutText(field, N, text);
}
