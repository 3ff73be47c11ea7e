// Setup of the audio component: buses from the core's description, host recognition, the
// speaker-arrangement negotiation and the connection with the edit controller.
#include <mutex>
#include <optional>
#include <string>

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "sdk/vst/failure_answer.h"
#include "util/text.h"
#include "util/utf.h"
#include "vst3/address_message.h"
#include "vst3/component/channel_format.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/live_objects.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Some hosts offer this interface on their application object; only its presence is told to the core.
const TUID kHostExtensionIid = INLINE_UID(0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61);

constexpr SpeakerMask kStereoMask = 0x3;
constexpr SpeakerMask kMonoMask = 0x80000;

// A bus name as the bus lists take it; names are UTF-8 inside the module.
std::basic_string<TChar> BusName(const std::string& utf8)
{
    const std::wstring wide = Util::ToUtf16(utf8);
    return std::basic_string<TChar>(wide.begin(), wide.end());
}

void AddLayoutBuses(AudioEffect& effect, const ChannelLayout& layout)
{
    effect.addAudioInput(BusName(layout.inputName).c_str(), layout.input);
    effect.addAudioOutput(BusName(layout.outputName).c_str(), layout.output);
}

struct InstrumentOutput {
    SpeakerMask mask;
    const char* name;
    int32_t channelFormat;
};

// The main output of an instrument: stereo if offered, else mono, else none.
std::optional<InstrumentOutput> InstrumentMainOutput(const CoreDescription& description)
{
    if (description.layoutOffered(DescriptionField::StereoLayout)) {
        return InstrumentOutput{kStereoMask, "Stereo Out", ChannelFormat::Stereo};
    }
    if (description.layoutOffered(DescriptionField::MonoLayout)) {
        return InstrumentOutput{kMonoMask, "Mono Out", ChannelFormat::Mono};
    }
    return std::nullopt;
}

std::optional<SpeakerMask> FirstArrangement(const SpeakerArrangement* arrangements, int32 count)
{
    if (arrangements == nullptr || count < 1) {
        return std::nullopt;
    }
    return arrangements[0];
}

}  // namespace

tresult PLUGIN_API VST3Plugin::initialize(FUnknown* context)
try {
    // A host that initialises without a context stores none; the buses tell that it happened.
    const bool initialised =
        getHostContext() != nullptr || !audioInputs.empty() || !audioOutputs.empty() || !eventInputs.empty();
    if (initialised) {
        return kResultFalse;
    }
    AudioEffect::initialize(context);
    // The buses follow the host known so far: on the first initialisation none is, so an effect
    // offering only surround layouts still gets its buses in every host.
    const std::optional<int32_t> busFormat = addMainBuses(SurroundAllowed(description_, hostKind_));
    addAuxiliaryInputs();
    recognizeHost(context);
    Util::CallOnce(coreInitialized_, [this] { callCore(CoreOpcode::Initialize, 1, nullptr); });
    // The core plays what the buses carry: an instance that starts in another format (the
    // configured one, or one a request accepted before a terminate) is told the buses' own.
    if (busFormat && *busFormat != channelFormat())
        setSampleRateAndFormat(uiThreadFlag(), sampleRate(), *busFormat);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

std::optional<int32_t> VST3Plugin::addMainBuses(bool surroundAllowed)
{
    if (description_.isInstrument()) {
        addEventInput(STR16("Midi In"), 16);
        const std::optional<InstrumentOutput> main = InstrumentMainOutput(description_);
        if (main) {
            addAudioOutput(BusName(main->name).c_str(), main->mask);
        }
        for (size_t i = 0; i < auxiliaryOutputs_.size(); ++i) {
            addAudioOutput(BusName(Util::Arg("Aux %1", std::to_string(i + 1))).c_str(), kStereoMask);
        }
        return main ? std::optional<int32_t>(main->channelFormat) : std::nullopt;
    }
    if (description_.effectTakesMidi()) {
        addEventInput(STR16("Midi In"), 16);
    }
    const ChannelLayout* layout = InitialEffectLayout(description_, surroundAllowed);
    if (!layout) {
        return std::nullopt;
    }
    AddLayoutBuses(*this, *layout);
    return layout->code;
}

void VST3Plugin::addAuxiliaryInputs()
{
    for (size_t i = 0; i < auxiliaryInputs_.size(); ++i) {
        addAudioInput(STR16("Stereo Aux In"), kStereoMask, kAux, 0);
    }
}

void VST3Plugin::recognizeHost(FUnknown* context)
{
    FUnknownPtr<IHostApplication> host(context);
    if (!host) {
        return;
    }
    String128 name{};
    host->getName(name);
    hostKind_ = RecognizeHost(name);

    void* extension = nullptr;
    if (host->queryInterface(kHostExtensionIid, &extension) == kResultOk && extension != nullptr) {
        owned(static_cast<FUnknown*>(extension));  // only its presence matters
        hostOffersExtension_.exchange(true);
    }

    // One unit more than the host may fill, so the name always ends.
    TChar fullName[129] = {};
    if (host->getName(fullName) == kResultOk) {
        static_assert(sizeof(wchar_t) == sizeof(TChar), "UTF-16 on both sides");
        setHostName(Util::ToUtf8(reinterpret_cast<const wchar_t*>(fullName)));
    }
}

tresult PLUGIN_API VST3Plugin::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
try {
    const std::optional<SpeakerMask> input = FirstArrangement(inputs, numIns);
    const std::optional<SpeakerMask> output = FirstArrangement(outputs, numOuts);
    const ChannelLayout* requested = RequestedLayout(description_, hostKind_, input, output);

    std::optional<int32_t> channelFormat;
    if (description_.isInstrument()) {
        // An instrument has no main input, its inputs are all side-chains: it is matched by its
        // main output alone.
        const std::optional<InstrumentOutput> main = InstrumentMainOutput(description_);
        if (output && main && main->mask == *output) {
            channelFormat = main->channelFormat;
        }
    } else if (numIns >= 1 && !(numIns == 1 && auxInputCount_ > 0) && requested != nullptr) {
        channelFormat = requested->code;
    }
    // Nothing changes before the whole request is known to be met: a host that is refused plays
    // the buses it reads back, and the core must be in their format.
    const int32 firstInputChecked = description_.isInstrument() ? 0 : 1;
    if (!channelFormat || !busesHold(kInput, inputs, numIns, firstInputChecked) ||
        !busesHold(kOutput, outputs, numOuts, 1)) {
        return kResultFalse;
    }
    if (!description_.isInstrument()) {
        removeAudioBusses();
        AddLayoutBuses(*this, *requested);
        addAuxiliaryInputs();
    }
    setSampleRateAndFormat(uiThreadFlag(), sampleRate(), *channelFormat);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

// Whether the buses have the arrangements a host asked for, past the main ones matched above:
// a host trusts an accepted request and passes as many channels as it asked for.
bool VST3Plugin::busesHold(BusDirection direction, const SpeakerArrangement* arrangements, int32 count,
                           int32 firstChecked)
{
    if (arrangements == nullptr) {
        return count <= firstChecked;
    }
    for (int32 index = firstChecked; index < count; ++index) {
        SpeakerArrangement held = 0;
        if (getBusArrangement(direction, index, held) != kResultOk || held != arrangements[index]) {
            return false;
        }
    }
    return true;
}

tresult PLUGIN_API VST3Plugin::connect(IConnectionPoint* other)
try {
    const tresult result = AudioEffect::connect(other);
    SendAddressMessage(*this, kPluginAddressMessage, this);
    return result;
} catch (...) {
    return FailureForCurrentException();
}

IPtr<EditControllerLink> VST3Plugin::takeController(const EditControllerLink* only)
{
    IPtr<EditControllerLink> taken;
    std::lock_guard<InstanceLock> guard(instanceLock());
    if (only == nullptr || controller_.get() == only) {
        std::swap(taken, controller_);
    }
    return taken;
}

tresult PLUGIN_API VST3Plugin::disconnect(IConnectionPoint* other)
try {
    // Let go after the lock, so that the controller's last release never runs under it.
    const IPtr<EditControllerLink> released = takeController(nullptr);
    return AudioEffect::disconnect(other);
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Plugin::terminate()
try {
    // A host that connected the two through connection points of its own and never disconnects
    // them would otherwise leave each holding the other, and the core instance open.
    if (const IPtr<EditControllerLink> released = takeController(nullptr)) {
        released->forgetComponent(this);
    }
    return AudioEffect::terminate();
} catch (...) {
    return FailureForCurrentException();
}

void VST3Plugin::forgetController(const EditControllerLink* controller)
{
    const IPtr<EditControllerLink> released = takeController(controller);
}

tresult PLUGIN_API VST3Plugin::notify(IMessage* message)
try {
    const std::optional<int64_t> address = ReceivedAddress(message, kControllerAddressMessage);
    if (!address) {
        return kResultOk;
    }
    // Only a live controller of this module is taken, and only through its interface.
    // Controllers register themselves as their link, which no host can ask them for.
    IPtr<FUnknown> acquired = AcquireLiveObject(LiveObjectKind::Controller, *address);
    if (!acquired) {
        return kResultOk;
    }
    const IPtr<EditControllerLink> controller = owned(static_cast<EditControllerLink*>(acquired.take()));
    IPtr<EditControllerLink> previous;
    bool changed = false;
    {
        std::lock_guard<InstanceLock> guard(instanceLock());
        if (controller_.get() != controller.get()) {
            previous = controller_;
            controller_ = controller;
            changed = true;
        }
    }
    if (changed) {
        SendAddressMessage(*this, kPluginAddressMessage, this);
    }
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

IPtr<EditControllerLink> VST3Plugin::controller()
{
    std::lock_guard<InstanceLock> guard(instanceLock());
    return controller_;
}

// The controller takes its own lock in both; the instance lock is no longer held.
IPtr<IComponentHandler> VST3Plugin::componentHandler()
{
    const IPtr<EditControllerLink> link = controller();
    return link ? link->componentHandler() : nullptr;
}

bool VST3Plugin::resizeEditor(int32_t width, int32_t height)
{
    const IPtr<EditControllerLink> link = controller();
    return link && link->resizeEditor(width, height);
}

int32_t VST3Plugin::onHookOpcode21(uint32_t, int32_t code, int32_t, int64_t)
{
    return code == 0x70400003 || code == 0x70400004 ? 7 : 5;
}

void VST3Plugin::getHostInfo(HostInfoRecord& record)
{
    PluginHook::getHostInfo(record);
    record.offersExtension = hostOffersExtension_.load() ? 1 : 0;
}

bool VST3Plugin::onHookOpcode10(uint8_t& out)
{
    out = 1;
    return true;
}

bool VST3Plugin::onHookOpcode16(int32_t, int32_t, int32_t, int64_t, void*) { return false; }

void VST3Plugin::onHookOpcode17(bool& flag, int32_t& first, int32_t& second)
{
    flag = true;
    first = 0;
    second = 2;
}
