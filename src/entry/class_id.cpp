/*
 * Builds a class identifier in two steps, first as 32 hexadecimal digits and then as 16 bytes with
 * the leading fields byte-swapped. The functions keep no state, so equal inputs give equal
 * identifiers.
 */
#include "entry/class_id.h"

#include <fmt/format.h>

namespace {

constexpr size_t kIdentifierNameBytes = 9;

uint32_t HexValue(std::string_view digits)
{
    uint32_t value = 0;
    for (const char digit : digits) {
        // Expects 0-9 and A-F only, without a check: 'C' gives 12, but a lower-case 'c' would give
        // 44 and spill into the next digit.
        const uint32_t nibble = digit <= '9' ? static_cast<uint32_t>(digit - '0') : static_cast<uint32_t>(digit - 'A' + 10);
        value = value << 4 | nibble;
    }
    return value;
}

}  // namespace

std::string ClassIdText(uint32_t prefix, uint32_t classCode, std::string_view identifierName)
{
    // The widths are minimums: a prefix above 0xFFFFFF would add digits and shift all that follow.
    std::string text = fmt::format("{:06X}{:08X}", prefix, classCode);
    for (size_t i = 0; i < kIdentifierNameBytes; ++i) {
        // Bytes above 0x7F must give two digits, not a sign-extended eight.
        const uint8_t byte = i < identifierName.size() ? static_cast<uint8_t>(identifierName[i]) : 0;
        text += fmt::format("{:02X}", byte);
    }
    return text;
}

// Text starting 56534512 3456 7841 gives 12 45 53 56, 56 34, 41 78. The text needs all 32 digits.
ClassIdBytes ClassIdFromText(std::string_view hexDigits)
{
    ClassIdBytes bytes{};
    const uint32_t first = HexValue(hexDigits.substr(0, 8));
    const uint32_t second = HexValue(hexDigits.substr(8, 4));
    const uint32_t third = HexValue(hexDigits.substr(12, 4));
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(first >> (8 * i));
    bytes[4] = static_cast<uint8_t>(second);
    bytes[5] = static_cast<uint8_t>(second >> 8);
    bytes[6] = static_cast<uint8_t>(third);
    bytes[7] = static_cast<uint8_t>(third >> 8);
    for (size_t i = 8; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(HexValue(hexDigits.substr(2 * i, 2)));
    return bytes;
}

ClassIdBytes DeriveClassId(uint32_t prefix, uint32_t classCode, std::string_view identifierName)
{
    return ClassIdFromText(ClassIdText(prefix, classCode, identifierName));
}
