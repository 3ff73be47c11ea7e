/*
 * Splits a request code into class and property and answers from constants. Values are written
 * with memcpy, so data needs no particular alignment, but it must have room for the answer, at
 * most nine bytes. The classes treat a null data differently: one still reports the request as
 * handled, the other two answer 0.
 */
#include "vst3/component/nks_request.h"

#include <cstring>

namespace {

namespace NksMode {
constexpr int32_t None = 0;
constexpr int32_t Refused = 2;
}  // namespace NksMode

namespace NksClass {
constexpr uint32_t UpperLower = 0x4E69;  // "Ni"
constexpr uint32_t UpperUpper = 0x4E49;  // "NI"
constexpr uint32_t LowerLower = 0x6E69;  // "ni"
}  // namespace NksClass

bool IsFirstPairProperty(uint32_t property) { return property == 12 || property == 13; }
constexpr uint32_t kSecondProperty = 32;

// A 64-bit number followed by one byte.
void WriteNumberAndFlag(void* data, uint64_t number, uint8_t flag)
{
    auto* bytes = static_cast<uint8_t*>(data);
    // The flag lands at offset 8, directly behind the number. A struct of the two would be padded
    // beyond these nine bytes.
    std::memcpy(bytes, &number, sizeof number);
    bytes[sizeof number] = flag;
}

template <typename Value>
void Write(void* data, Value value)
{
    std::memcpy(data, &value, sizeof value);
}

int32_t AnswerUpperLower(uint32_t property, void* data)
{
    if (IsFirstPairProperty(property)) {
        // Without a buffer the answer is still 1, so a caller can ask whether the property is
        // supported.
        if (data != nullptr) {
            WriteNumberAndFlag(data, 4, 0);
        }
        return 1;
    }
    if (property == kSecondProperty) {
        if (data != nullptr) {
            WriteNumberAndFlag(data, 8, 1);
        }
        return 1;
    }
    return 0;
}

int32_t AnswerUpperUpper(uint32_t property, void* data)
{
    if (data == nullptr) {
        return 0;
    }
    if (IsFirstPairProperty(property)) {
        // The template argument sets how many bytes are written: four here, eight for the second
        // property.
        Write<int32_t>(data, 0);
        return 1;
    }
    if (property == kSecondProperty) {
        Write<int64_t>(data, 1);
        return 1;
    }
    return 0;
}

int32_t AnswerLowerLower(uint32_t property, int64_t size, const void* data)
{
    // Only the form of the request is checked; the eight bytes are neither read nor changed.
    return property == kSecondProperty && data != nullptr && size == 8 ? 1 : 0;
}

}  // namespace

int32_t AnswerNksRequest(int32_t nksMode, int32_t code, int64_t size, void* data)
{
    if (nksMode == NksMode::None || nksMode == NksMode::Refused) {
        return 0;
    }
    // The cast to unsigned keeps a negative code from being sign-extended by the shift. For
    // example, 0x4E690020 splits into class 0x4E69 and property 32.
    const uint32_t requestClass = static_cast<uint32_t>(code) >> 16;
    const uint32_t property = static_cast<uint32_t>(code) & 0xFFFF;
    switch (requestClass) {
    case NksClass::UpperLower: return AnswerUpperLower(property, data);
    case NksClass::UpperUpper: return AnswerUpperUpper(property, data);
    case NksClass::LowerLower: return AnswerLowerLower(property, size, data);
    default: return 0;
    }
}
