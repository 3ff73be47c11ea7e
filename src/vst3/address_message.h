#pragma once
// The connection messages between component and controller. Each carries nothing but the address
// of its sender, under one integer attribute named like the message.
#include <cstdint>
#include <optional>

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

inline constexpr char kPluginAddressMessage[] = "VST_PLUGIN_PTR";
inline constexpr char kControllerAddressMessage[] = "VST_EDIT_CONTROLLER_PTR";

// Sends the message named messageId with address to sender's peer; nothing is sent without a peer
// or a host context. A host context that makes no message gets one of the module's own.
void SendAddressMessage(const Steinberg::Vst::ComponentBase& sender, const char* messageId, const void* address);

// The address a message named messageId carries; nothing for another message, a missing
// attribute or 0. The address is only a claim: it is used through the live-object registry.
std::optional<int64_t> ReceivedAddress(Steinberg::Vst::IMessage* message, const char* messageId);
