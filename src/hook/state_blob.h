#pragma once
// The hook's saved-state blob: a 12-byte header naming the layout of the core's payload, then the
// payload. The hook never interprets the payload. Free of Win32.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qvcore/core_description.h"
#include "qvcore/state_records.h"

// The largest payload the hook accepts from the core's size answer. The size crosses the
// boundary as an int32; a negative size or one past this is a broken answer, not a state.
inline constexpr int32_t kMaxStatePayloadSize = 1024 * 1024 * 1024;

// How a blob read back from the host reaches the core.
enum class StateHandOver {
    TooShort,  // not even a header: refused
    Empty,     // the current layout with no payload: nothing to send
    Payload,   // the current layout: the payload alone, with its version
    Raw,       // anything else: the whole blob, for the core to convert or refuse
};

StateHandOver ClassifyStateBlob(const qvcore::CoreDescription& description, const uint8_t* blob, size_t size);

// States of an older product carry other layout identifiers; some are still the current layout.
bool LegacyLayoutIdAccepted(const qvcore::CoreDescription& description, uint32_t layoutId);

// Lines given to the hook's log operation.
namespace StateLog {
inline constexpr std::string_view SizeQueryFailed =
    "Quorvel Arbel Log: PT 20026 PluginHook::getPluginState() PluginCore failed to return param size";
inline constexpr std::string_view PayloadWriteFailed =
    "Quorvel Arbel Log: PT 20026 PluginHook::getPluginState() PluginCore failed to save params";
inline constexpr std::string_view BlobTooShort =
    "Quorvel Arbel Log: PT 20026 PluginHook::setPluginState() bytes are smaller than header size";
inline constexpr std::string_view RawLoadRefused =
    "Quorvel Arbel Log: PT 20026 PluginHook::setPluginState() invalid param header";
inline constexpr std::string_view PayloadLoadFailed =
    "Quorvel Arbel Log: PT 20026 PluginHook::setPluginState() plugincore load failure";
}  // namespace StateLog
