// Construction and destruction of the audio component.
#include <algorithm>

#include "entry/class_ids.h"
#include "qvcore/channel_count.h"
#include "hook/description_cache.h"
#include "util/host_identity.h"
#include "util/text.h"
#include "vst3/component/instance_mutex.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/live_objects.h"

using namespace qvcore;

namespace {

// The first instance of the process starts from the core's default format, or stereo.
int32_t StartingChannelFormat()
{
    std::atomic<int32_t>& last = LastChannelFormat();
    int32_t unset = ChannelFormat::Unset;
    if (last.load() == ChannelFormat::Unset) {
        const CachedCoreDescription& described = DescribeCore(static_cast<int32_t>(PluginFormat::Vst3));
        const int32_t initial = described.isValid() ? described.description.defaultChannelFormat() : ChannelFormat::Stereo;
        // Stores only while the value is still Unset: if two first instances race, the later
        // exchange fails, and the load below gives both the format that was stored first.
        last.compare_exchange_strong(unset, initial);
    }
    return last.load();
}

// The executable is the process's for its whole life: asked once.
bool RunsInScanner()
{
    // Lowercased before comparing, so "VSTScan.exe" matches too.
    static const bool scanning = Util::ToLowerAscii(Util::HostExecutableName()) == "vstscan.exe";
    return scanning;
}

CoreDescription DescriptionOf(const PluginHook& hook)
{
    const CoreDescription* described = hook.description();
    return described ? *described : CoreDescription{};
}

std::string AuxiliaryBusName(const CoreDescription& description, size_t position)
{
    // Numbering starts at 2 because the main bus counts as the first: position 0 gives the product
    // name followed by 2.
    return Util::Arg(Util::Arg("%1 %2", description.productName()), std::to_string(position + 2));
}

}  // namespace

// Members are initialized in the order the header declares them, after the PluginHook base. The
// callCore calls and the description need that base complete, and most later members read
// description_, so it must stay declared ahead of them. Two auxiliary outputs give 2 * 2 + 2 = 6
// output slots.
VST3Plugin::VST3Plugin()
    : PluginHook(LastSampleRate().load(), StartingChannelFormat(), RunsInScanner()),
      description_(DescriptionOf(*this)),
      auxInputCount_(std::min<uint32_t>(description_.auxInputCount(), kMaxProcessBuses)),
      parameters_(ParameterTable::FromCore(
          [this](CoreOpcode opcode, uint32_t arg, void* data) { return callCore(opcode, arg, data); },
          ParameterTableOptions::FromDescription(description_))),
      coreParameters_(parameters_, description_.logarithmicCurves()),
      instrumentOutputs_(2 * static_cast<size_t>(std::min<uint32_t>(description_.auxOutputCount(), kMaxProcessBuses)) + 2,
                         nullptr),
      controllerEvents_(16 * 32),
      instanceMutex_(CreateInstanceMutex(description_)),
      araOffered_(description_.offersAra())
{
    // Hosts create the class named here, so it is named only when the factory registers it.
    if (description_.hasSeparateController())
        setControllerClass(ControllerClassId());
    // The same cap as for instrumentOutputs_, so each auxiliary bus has its pair of slots.
    for (size_t i = 0; i < description_.auxOutputCount() && i < kMaxProcessBuses; ++i)
        auxiliaryOutputs_.push_back({AuxiliaryBusName(description_, i), ChannelFormat::Stereo});
    for (size_t i = 0; i < auxInputCount_; ++i)
        auxiliaryInputs_.push_back({AuxiliaryBusName(description_, i), ChannelFormat::Stereo});
    // Reads the instrument flag, auxInputCount_ and the number of output slots, so these must be
    // final by now.
    sizeOwnBuffers(processSetup.maxSamplesPerBlock);
    SampleCountRecord latency{};
    // A nonzero answer counts as failure and leaves a latency of 0; setActive asks again on
    // activation.
    latency_ = callCore(CoreOpcode::GetLatency, 1, &latency) == 0 ? latency.samples : 0;
    // Last, because a constructor that throws runs no destructor, and an earlier entry would then
    // outlive the object.
    RegisterLiveObject(LiveObjectKind::Component, this, static_cast<Steinberg::Vst::IComponent*>(this), refCount);
}

VST3Plugin::~VST3Plugin()
{
    UnregisterLiveObject(LiveObjectKind::Component, this);
    instanceMutex_.reset();
    // The base class is still whole in this body, so the core can be called here.
    callCore(CoreOpcode::Terminate, 1, nullptr);
}

Steinberg::FUnknown* VST3Plugin::createInstance(void* /*context*/)
{
    // FUnknown is a base along several paths, so the cast picks one. The caller takes over the new
    // object's initial reference.
    return static_cast<Steinberg::Vst::IAudioProcessor*>(new VST3Plugin);
}

Steinberg::tresult PLUGIN_API VST3Plugin::queryInterface(const Steinberg::TUID iid, void** obj)
{
    using namespace Steinberg;
    // Each macro returns on a match with a reference added; other ids fall through to AudioEffect.
    QUERY_INTERFACE(iid, obj, nks::INKS1Plugin::iid, nks::INKS1Plugin)
    QUERY_INTERFACE(iid, obj, ARA::IPlugInEntryPoint::iid, ARA::IPlugInEntryPoint)
    QUERY_INTERFACE(iid, obj, ARA::IPlugInEntryPoint2::iid, ARA::IPlugInEntryPoint2)
    return AudioEffect::queryInterface(iid, obj);
}
