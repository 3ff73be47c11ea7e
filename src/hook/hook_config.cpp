#include "hook/hook_config.h"

#include <utility>

#include "util/text.h"

using namespace qvcore;

namespace {

constexpr int32_t kChannelFormatMono = 0;
constexpr int32_t kChannelFormatStereo = 1;
constexpr int32_t kChannelFormatUndecided = 43;

struct MediaTag {
    std::string_view prefix;
    int32_t pluginFormat;
};

// Tried in this order; the first match wins.
constexpr MediaTag kMediaTags[] = {{"VST-", 2}, {"VST3-", 11}, {"AU-", 9}, {"DX-", 1}};

struct KeyValue {
    std::string key;
    std::string value;
};

// Keys and channel configurations are compared without regard to ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return Util::ToLowerAscii(a) == Util::ToLowerAscii(b); }

// A token is "key:value" with exactly one ":"; both sides are trimmed.
std::optional<KeyValue> SplitToken(std::string_view token)
{
    // A second colon makes the token malformed, so "CoreConfig:a:b" splits into three parts and is
    // refused; a value cannot contain a colon.
    const std::vector<std::string> parts = Util::Split(token, ':');
    if (parts.size() != 2)
        return std::nullopt;
    return KeyValue{Util::Trim(parts[0]), Util::Trim(parts[1])};
}

std::string InvalidString(std::string_view what) { return Util::Arg("Invalid hook config string %1", what); }

// Fills the media list from a "Media" value; reports an empty value and every unknown tag.
void ParseMedia(const std::string& value, int32_t pluginFormat, HookInstanceConfig& config,
                std::vector<std::string>& messages)
{
    const std::vector<std::string> names = Util::Split(value, ',');
    if (names.empty())
        messages.push_back(Util::Arg("Invalid hook config media strings %1", value));
    // A later "Media" token replaces the list of an earlier one instead of adding to it.
    config.media.clear();
    for (const std::string& name : names) {
        const MediaTag* tag = nullptr;
        for (const MediaTag& candidate : kMediaTags) {
            if (Util::StartsWith(name, candidate.prefix, false)) {
                tag = &candidate;
                break;
            }
        }
        if (!tag) {
            // The message quotes the whole value, not just the unknown name, and the remaining
            // names are still read.
            messages.push_back(Util::Arg("Invalid hook config media strings %1, unknown hook format", value));
            continue;
        }
        // Names with another format's tag are valid but dropped without a message: for format 11,
        // "VST3-Main,AU-Side" leaves only "Main".
        if (tag->pluginFormat == pluginFormat)
            config.media.push_back(name.substr(tag->prefix.size()));
    }
}

}  // namespace

WithMessages<std::optional<std::string>> ExtractCoreConfig(std::string_view hookConfig)
{
    std::string coreConfig;
    for (const std::string& token : Util::Split(hookConfig, '|')) {
        std::optional<KeyValue> keyValue = SplitToken(token);
        if (!keyValue)
            return {std::nullopt, {InvalidString(token)}};
        // The last "CoreConfig" token wins when there are several.
        if (EqualsIgnoringCase(keyValue->key, "CoreConfig"))
            coreConfig = std::move(keyValue->value);
    }
    // Leaves room for the terminating NUL: in the 1024-byte field 1023 bytes fit and 1024 are
    // refused.
    if (coreConfig.size() >= kCoreConfigFieldSize)
        return {std::nullopt, {Util::Arg("Core config string too long: %1", coreConfig)}};
    return {std::move(coreConfig), {}};
}

WithMessages<HookInstanceConfig> ParseHookInstanceConfig(std::string_view hookConfig, int32_t startChannelFormat,
                                                         int32_t pluginFormat)
{
    WithMessages<HookInstanceConfig> result{{startChannelFormat, false, {}}, {}};
    HookInstanceConfig& config = result.value;
    std::vector<std::string>& messages = result.messages;
    for (const std::string& token : Util::Split(hookConfig, '|')) {
        const std::optional<KeyValue> keyValue = SplitToken(token);
        if (!keyValue) {
            messages.push_back(InvalidString(token));
            return result;
        }
        const auto& [key, value] = *keyValue;
        if (EqualsIgnoringCase(key, "FixedChannelConfig")) {
            if (EqualsIgnoringCase(value, "mono")) {
                config.channelFormat = kChannelFormatMono;
            } else if (EqualsIgnoringCase(value, "stereo")) {
                config.channelFormat = kChannelFormatStereo;
            } else {
                messages.push_back(Util::Arg("Invalid hook config fixed channel config %1", value));
                return result;
            }
            // Reached only for "mono" or "stereo", so the flag tells a configured format from the
            // start format, even when the two are equal.
            config.fixedChannelConfig = true;
        } else if (EqualsIgnoringCase(key, "Media")) {
            // Media problems only add messages; unlike the other errors here they do not stop the
            // parse.
            ParseMedia(value, pluginFormat, config, messages);
        } else if (!EqualsIgnoringCase(key, "CoreConfig")) {
            messages.push_back(InvalidString(key));
            return result;
        }
    }
    // Reached only when no token stopped the parse. Starting from 43 without a
    // "FixedChannelConfig" token, the result is stereo with a message, and fixedChannelConfig
    // stays false.
    if (config.channelFormat == kChannelFormatUndecided) {
        messages.push_back("Hook config string should contain fixed channel config");
        config.channelFormat = kChannelFormatStereo;
    }
    return result;
}
