// The connection with the component: each side sends the other its address once, and from then
// on calls it directly. An address is taken only when it names a live component of this module.
#include <cstdint>
#include <cstring>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/controller/vst3_edit_controller.h"
#include "vst3/live_objects.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr char kPluginAddressMessage[] = "VST_PLUGIN_PTR";
constexpr char kControllerAddressMessage[] = "VST_EDIT_CONTROLLER_PTR";

// The component a message names, with a reference; null for every other message and for an
// address where no component of this module lives.
IPtr<VST3Plugin> AnnouncedComponent(IMessage& message)
{
    const char* id = message.getMessageID();
    if (id == nullptr || std::strcmp(id, kPluginAddressMessage) != 0) {
        return nullptr;
    }
    IAttributeList* attributes = message.getAttributes();
    int64 address = 0;
    if (attributes == nullptr || attributes->getInt(kPluginAddressMessage, address) != kResultOk || address == 0) {
        return nullptr;
    }
    FUnknownPtr<IComponent> component(AcquireLiveObject(LiveObjectKind::Component, address));
    // Every live component of this module is a VST3Plugin, reached here through its interface.
    return component ? IPtr<VST3Plugin>(static_cast<VST3Plugin*>(component.get())) : nullptr;
}

}  // namespace

tresult PLUGIN_API VST3EditController::connect(IConnectionPoint* other)
{
    const tresult result = EditControllerEx1::connect(other);
    // Also after a refusal: the stored peer hears the address again.
    announceController();
    return result;
}

void VST3EditController::announceController()
{
    if (getPeer() == nullptr) {
        return;
    }
    const IPtr<IMessage> message = owned(allocateMessage());
    if (!message) {
        return;
    }
    message->setMessageID(kControllerAddressMessage);
    if (IAttributeList* attributes = message->getAttributes()) {
        attributes->setInt(kControllerAddressMessage, static_cast<int64>(reinterpret_cast<intptr_t>(this)));
    }
    sendMessage(message);
}

tresult PLUGIN_API VST3EditController::disconnect(IConnectionPoint* other)
{
    replaceComponent(nullptr);
    return EditControllerEx1::disconnect(other);
}

tresult PLUGIN_API VST3EditController::notify(IMessage* message)
{
    if (message == nullptr) {
        return kResultOk;
    }
    if (IPtr<VST3Plugin> announced = AnnouncedComponent(*message)) {
        replaceComponent(announced);
    }
    return kResultOk;
}
