// The bytes of the "CONFIG" and "SHORTNAME" resources.
#include <string>

#include "fuzz_check.h"
#include "hook/hook_resource_text.h"

using namespace qvcore;

namespace {

// Checks that text is the part of bytes before the first zero, or all of them when there is none:
// "ab\0c" must give "ab", with bytes[2] being the zero.
void CheckText(const std::string& text, std::string_view bytes, size_t limit)
{
    FUZZ_CHECK(text.size() < limit);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(bytes.substr(0, text.size()) == text);
    // The sizes are compared first, so the index is used only when it lies inside bytes.
    FUZZ_CHECK(text.size() == bytes.size() || bytes[text.size()] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto config = HookConfigFromResourceBytes(bytes);
    if (config.value) {
        FUZZ_CHECK(config.messages.empty());
        CheckText(*config.value, bytes, kCoreConfigFieldSize);
        // An accepted configuration must end in a zero unless the resource is empty; empty bytes
        // may not be refused.
        FUZZ_CHECK(bytes.empty() || bytes.back() == '\0');
        // What the resource carries goes on to the grammar.
        ExtractCoreConfig(*config.value);
    } else {
        FUZZ_CHECK(config.messages.size() == 1);
        FUZZ_CHECK(!bytes.empty());
    }

    const auto shortName = ShortNameFromResourceBytes(bytes);
    if (shortName.value) {
        FUZZ_CHECK(shortName.messages.empty());
        FUZZ_CHECK(!shortName.value->empty());
        CheckText(*shortName.value, bytes, kShortNameFieldSize);
    } else {
        // A missing name may go unreported, for example an empty one. A message is due exactly
        // when the part before the first zero does not fit the field; without a zero, find gives
        // npos and the whole resource counts.
        FUZZ_CHECK(shortName.messages.size() <= 1);
        FUZZ_CHECK(!shortName.messages.empty() == (bytes.substr(0, bytes.find('\0')).size() >= kShortNameFieldSize));
    }
    return 0;
}
