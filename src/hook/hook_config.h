#pragma once
// The grammar of the hook configuration: "|"-separated "key:value" tokens. Free of Win32 so that
// both passes can be fuzzed natively; the messages they produce are returned, not shown.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/text_field.h"


// A pass's result together with the messages to show the user, in order.
template <typename T>
struct WithMessages {
    T value;
    std::vector<std::string> messages;
};

// What a hook instance takes from the configuration.
struct HookInstanceConfig {
    int32_t channelFormat = 0;        // channel format code
    bool fixedChannelConfig = false;  // set once a "FixedChannelConfig" token is accepted
    std::vector<std::string> media;   // media names of the hook's own plug-in format, tag removed
};

// The "CoreConfig" value handed to the core (empty when none is given); absent when a token is
// malformed or the value does not fit the core's 1024-byte field.
WithMessages<std::optional<std::string>> ExtractCoreConfig(std::string_view hookConfig);

// Channel format, fixed-channel flag and media list for a hook instance that starts with
// startChannelFormat and serves pluginFormat. A malformed token stops the parse; what earlier
// tokens set stays.
WithMessages<HookInstanceConfig> ParseHookInstanceConfig(std::string_view hookConfig, int32_t startChannelFormat,
                                                         int32_t pluginFormat);

// The same two passes with every message shown in a "Fatal Error" box (hook_config_win32.cpp).
std::optional<std::string> ExtractCoreConfigShowingErrors(std::string_view hookConfig);
HookInstanceConfig ParseHookInstanceConfigShowingErrors(std::string_view hookConfig, int32_t startChannelFormat,
                                                        int32_t pluginFormat);
