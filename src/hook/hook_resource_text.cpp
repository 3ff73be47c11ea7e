#include "hook/hook_resource_text.h"

#include "util/text.h"

using namespace qvcore;

namespace {

// The hook configuration text is held to the same bound as the CoreConfig value it carries.
constexpr size_t kHookConfigResourceLimit = kCoreConfigFieldSize;

// Without a NUL, find returns npos and substr keeps all the bytes.
std::string_view TextBeforeFirstNul(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

WithMessages<std::optional<std::string>> HookConfigFromResourceBytes(std::string_view bytes)
{
    if (bytes.empty())
        return {std::string(), {}};
    const std::string_view text = TextBeforeFirstNul(bytes);
    // The last byte must be a NUL even if an earlier one already ends the text; bytes between the
    // two are ignored.
    if (bytes.back() != '\0' || text.size() >= kHookConfigResourceLimit)
        return {std::nullopt, {"Invalid hook config resource"}};
    return {std::string(text), {}};
}

WithMessages<std::optional<std::string>> ShortNameFromResourceBytes(std::string_view bytes)
{
    const std::string_view name = TextBeforeFirstNul(bytes);
    // A missing name is no error, so there is no message; unlike the configuration, the name needs
    // no closing NUL.
    if (name.empty())
        return {std::nullopt, {}};
    if (name.size() >= kShortNameFieldSize)
        return {std::nullopt, {Util::Arg("Short name too long: %1", name)}};
    return {std::string(name), {}};
}

std::string VendorContactFromResourceBytes(std::string_view bytes) { return std::string(TextBeforeFirstNul(bytes)); }
