// The connection with the component: each side sends the other its address once, and from then
// on calls it directly. An address is taken only when it names a live component of this module.
#include <cstdint>
#include <optional>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "sdk/vst/failure_answer.h"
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
    // Components register themselves as their IComponent.
    IPtr<FUnknown> component = AcquireLiveObject(LiveObjectKind::Component, *address);
    if (!component)
        return nullptr;
    return owned(static_cast<VST3Plugin*>(static_cast<IComponent*>(component.take())));
}

}  // namespace

tresult PLUGIN_API VST3EditController::connect(IConnectionPoint* other)
try {
    const tresult result = EditControllerEx1::connect(other);
    // Also after a refusal: the stored peer hears the address again.
    SendAddressMessage(*this, kControllerAddressMessage, this);
    return result;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3EditController::disconnect(IConnectionPoint* other)
try {
    replaceComponent(nullptr);
    return EditControllerEx1::disconnect(other);
} catch (...) {
    return FailureForCurrentException();
}

void VST3EditController::forgetComponent(const void* component)
{
    IPtr<VST3Plugin> forgotten;
    {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        if (component_.get() == component) {
            std::swap(forgotten, component_);
        }
    }
}

tresult PLUGIN_API VST3EditController::notify(IMessage* message)
try {
    if (IPtr<VST3Plugin> announced = AnnouncedComponent(message)) {
        replaceComponent(announced);
    }
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}
