/*
 * Measures one sequence at a position, with 0 for a malformed one, and validates a text by
 * stepping through it by those lengths. The position must lie inside the text.
 */
#pragma once
// A plain UTF-8 validator for the invariants of the text targets (shortest forms, no surrogates).
#include <cstddef>
#include <string_view>

inline size_t Utf8CharacterLength(std::string_view text, size_t pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // Bounds of the second byte, narrowed for four leads: E0 9F and F0 8F would be overlong, ED A0
    // a surrogate, F4 90 above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads of the following bytes.
    if (pos + length > text.size())
        return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (size_t i = pos + 2; i < pos + length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

inline bool IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8CharacterLength(text, pos);
        // Without this exit a length of 0 would loop forever.
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}
