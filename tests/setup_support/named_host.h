#pragma once
// A host application that reports a chosen name (or none) and may offer the extension interface
// some hosts have on their application object.
#include <algorithm>
#include <optional>
#include <string>

#include "base/source/fobject.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace SetupTest {

// The identifier the component probes the host application for.
inline Steinberg::FUID HostExtensionId()
{
    Steinberg::FUID id;
    id.fromRegistryString("{66CE0222-EF12-4867-A29B-88E1F6565E61}");
    return id;
}

class NamedHost : public Steinberg::Vst::HostApplication {
public:
    // Without a name getName fails.
    explicit NamedHost(std::optional<std::u16string> name, bool offersExtension = false)
        : name_(std::move(name)), offersExtension_(offersExtension)
    {
    }

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        if (!name_)
            return Steinberg::kResultFalse;
        const size_t length = std::min<size_t>(name_->size(), 127);
        std::copy_n(name_->begin(), length, name);
        name[length] = 0;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (offersExtension_ && HostExtensionId() == Steinberg::FUID::fromTUID(iid)) {
            extension_->addRef();
            *obj = extension_.get();
            return Steinberg::kResultOk;
        }
        return HostApplication::queryInterface(iid, obj);
    }

    // References to the extension object held by others than this host.
    Steinberg::int32 extensionReferencesHeld() const { return extension_->getRefCount() - 1; }

private:
    std::optional<std::u16string> name_;
    bool offersExtension_;
    Steinberg::IPtr<Steinberg::FObject> extension_ = Steinberg::owned(new Steinberg::FObject);
};

}  // namespace SetupTest
