// The module's VST 3 entry.
#include <atomic>
#include <memory>

#include "entry/ara_factory.h"
#include "entry/plugin_factory_builder.h"
#include "entry/vendor_contacts.h"
#include "hook/core_loader.h"
#include "hook/description_cache.h"
#include "qvcore/core_opcodes.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/controller/vst3_edit_controller.h"

using namespace qvcore;

namespace {

// The current factory; the factory clears it when the host releases its last reference, and
// the next call builds a new one from the same cached description.
std::atomic<Steinberg::CPluginFactory*> currentFactory{nullptr};

// The ARA factory class reads the core's format-12 description and keeps the core loaded once
// it hands out pointers into it.
void ConnectAraFactory()
{
    SetAraDescriptionSource(
        {[] { return DescribeCore(static_cast<int32_t>(PluginFormat::Unknown)); },
         [] { return std::shared_ptr<const void>(ObtainCoreHandle()); }});
}

}  // namespace

// Hosts call this from one thread; without a valid description of the core there is no factory
// (the user has been told why), and the host sees a module without plug-ins.
extern "C" __declspec(dllexport) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
try {
    if (Steinberg::CPluginFactory* existing = currentFactory.load()) {
        existing->addRef();
        return existing;
    }
    const CachedCoreDescription& description = DescribeCore(static_cast<int32_t>(PluginFormat::Vst3));
    if (!description.isValid())
        return nullptr;
    ConnectAraFactory();
    Steinberg::CPluginFactory* factory =
        BuildPluginFactory(description.description, ReadVendorContacts(),
                           ClassCreators{VST3Plugin::createInstance, VST3EditController::createInstance},
                           [] { currentFactory.store(nullptr); });
    currentFactory.store(factory);
    return factory;
} catch (...) {
    return nullptr;
}
