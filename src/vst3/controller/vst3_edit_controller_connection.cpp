// The connection with the component: each side sends the other its address once, and from then
// on calls it directly. An address is taken only when it names a live component of this module.
#include <cstdint>
#include <optional>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "vst3/address_message.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/controller/vst3_edit_controller.h"
#include "vst3/live_objects.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The component a message names, with a reference; null for every other message and for an
// address where no component of this module lives.
IPtr<VST3Plugin> AnnouncedComponent(IMessage* message)
{
    const std::optional<int64_t> address = ReceivedAddress(message, kPluginAddressMessage);
    if (!address) {
        return nullptr;
    }
    FUnknownPtr<IComponent> component(AcquireLiveObject(LiveObjectKind::Component, *address));
    // Every live component of this module is a VST3Plugin, reached here through its interface.
    return component ? IPtr<VST3Plugin>(static_cast<VST3Plugin*>(component.get())) : nullptr;
}

}  // namespace

tresult PLUGIN_API VST3EditController::connect(IConnectionPoint* other)
{
    const tresult result = EditControllerEx1::connect(other);
    // Also after a refusal: the stored peer hears the address again.
    SendAddressMessage(*this, kControllerAddressMessage, this);
    return result;
}

tresult PLUGIN_API VST3EditController::disconnect(IConnectionPoint* other)
{
    replaceComponent(nullptr);
    return EditControllerEx1::disconnect(other);
}

tresult PLUGIN_API VST3EditController::notify(IMessage* message)
{
    if (IPtr<VST3Plugin> announced = AnnouncedComponent(message)) {
        replaceComponent(announced);
    }
    return kResultOk;
}
