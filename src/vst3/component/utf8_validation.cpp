#include "vst3/component/utf8_validation.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence the lead byte opens and the range its second byte must lie in, which
// rules out overlong forms, surrogates and code points past U+10FFFF. 0: not a lead byte.
struct LeadRule {
    size_t length;
    uint8_t secondLow;
    uint8_t secondHigh;
};

LeadRule RuleFor(uint8_t lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const LeadRule rule = RuleFor(static_cast<uint8_t>(text[i]));
        if (rule.length == 0 || text.size() - i < rule.length)
            return false;
        if (rule.length > 1) {
            const uint8_t second = static_cast<uint8_t>(text[i + 1]);
            if (second < rule.secondLow || second > rule.secondHigh)
                return false;
            for (size_t k = 2; k < rule.length; ++k)
                if (!IsContinuation(static_cast<uint8_t>(text[i + k])))
                    return false;
        }
        i += rule.length;
    }
    return true;
}
