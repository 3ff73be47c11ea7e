#pragma once
// Class identifiers derived from the core's description: a prefix naming the class, the
// product's class code and the first bytes of its identifier name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using ClassIdBytes = std::array<uint8_t, 16>;

inline constexpr uint32_t kControllerClassPrefix = 0x565345;  // "VSE"
inline constexpr uint32_t kProcessorClassPrefix = 0x565354;   // "VST"
inline constexpr uint32_t kAraFactoryClassPrefix = 0x565341;  // "VSA"

// 32 upper-case hexadecimal digits: the prefix (6), the class code (8), then the first 9 bytes
// of the identifier name, zero bytes where it is shorter.
std::string ClassIdText(uint32_t prefix, uint32_t classCode, std::string_view identifierName);

// The 16 bytes of a 32-digit upper-case identifier text (as ClassIdText gives it) in the COM layout the VST 3 SDK uses on Windows:
// digits 1-8, 9-12 and 13-16 are little-endian values, the rest bytes in order.
ClassIdBytes ClassIdFromText(std::string_view hexDigits);

ClassIdBytes DeriveClassId(uint32_t prefix, uint32_t classCode, std::string_view identifierName);
