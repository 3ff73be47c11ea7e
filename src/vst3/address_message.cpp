#include "vst3/address_message.h"

#include <cstring>

#include "sdk/vst/plain_message.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

void SendAddressMessage(const ComponentBase& sender, const char* messageId, const void* address)
{
    if (sender.getPeer() == nullptr) {
        return;
    }
    IPtr<IMessage> message = owned(sender.allocateMessage());
    if (!message && sender.getHostContext() != nullptr) {
        // A host that makes no messages (some scanners) still connects the two: without the
        // address the controller would list nothing of its component. Before initialize (or
        // after terminate) nothing is sent, as before.
        message = owned(static_cast<IMessage*>(new PlainMessage));
    }
    if (!message) {
        return;
    }
    message->setMessageID(messageId);
    if (IAttributeList* attributes = message->getAttributes()) {
        attributes->setInt(messageId, static_cast<int64>(reinterpret_cast<intptr_t>(address)));
    }
    sender.sendMessage(message);
}

std::optional<int64_t> ReceivedAddress(IMessage* message, const char* messageId)
{
    if (message == nullptr) {
        return std::nullopt;
    }
    const char* id = message->getMessageID();
    if (id == nullptr || std::strcmp(id, messageId) != 0) {
        return std::nullopt;
    }
    IAttributeList* attributes = message->getAttributes();
    int64 address = 0;
    // Zero counts as no address, so a null pointer that was sent looks like a missing attribute.
    if (attributes == nullptr || attributes->getInt(messageId, address) != kResultOk || address == 0) {
        return std::nullopt;
    }
    return address;
}
