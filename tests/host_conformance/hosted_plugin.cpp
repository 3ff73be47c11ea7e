/*
 * Loads a product as a plug-in module and runs its component and controller the way a host does.
 * LoadedProduct prepares the test core and the module's resources, then holds the factory; a
 * HostedPlugin creates its objects from that factory and must not outlive it. The product also
 * gathers from the core's journal the requests that carry a channel format, and each plug-in reads
 * on from its own position in that list. This lets the buses a plug-in reports be compared with
 * the format its core instance was last told.
 */
#include "hosted_plugin.h"

#include <cstring>

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/instance_records.h"
#include "qvcore/process_records.h"
#include "speaker_layouts.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {

namespace {

// Widens character by character, which is right for plain ASCII names only.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

template <typename Interface>
IPtr<Interface> CreateFrom(IPluginFactory& factory, const TUID cid)
{
    void* object = nullptr;
    if (factory.createInstance(cid, Interface::iid, &object) != kResultOk || object == nullptr)
        return nullptr;
    // createInstance hands over a reference already counted, so owned() adopts it; adding another
    // would keep the object alive for good.
    return owned(static_cast<Interface*>(object));
}

}  // namespace

LoadedProduct::LoadedProduct(const Product& product, const TestCoreClient& core) : product_(product), core_(core)
{
    // Set before the module is loaded, so that the description is already in place for anything
    // that asks the core during loading. A product without one leaves the core's settings
    // untouched.
    if (product.description)
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &*product.description);
    std::vector<PrimedResource> resources{{L"QVCORE", L"PATH", TextResourceBytes(product.coreFile)},
                                          {L"QVHOOK", L"SHORTNAME", TextResourceBytes(product.name)},
                                          {L"QVHOOK", L"CONFIG", TextResourceBytes(product.hookConfig)}};
    std::wstring file = L"conformance_" + Wide(product.name);
    for (wchar_t& c : file)
        if (c == L' ')
            c = L'_';
    module_ = std::make_unique<PrimedModule>(file, resources);
    // On failure the factory stays null and error_ keeps the reason, so users must check loaded()
    // before they ask for classes.
    if (!module_->loaded()) {
        error_ = module_->error();
        return;
    }
    factory_ = module_->getPluginFactory();
    if (!factory_)
        error_ = "GetPluginFactory gave no factory";
}

LoadedProduct::~LoadedProduct()
{
    // The destructor body runs before the members are destroyed, so the factory is released while
    // its module is still loaded.
    if (factory_)
        factory_->release();
}

// Each class read overwrites info, so its content means something only when the answer is true.
bool LoadedProduct::findClass(const char* category, PClassInfo& info) const
{
    for (int32 i = 0; i < factory_->countClasses(); ++i)
        if (factory_->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, category) == 0)
            return true;
    return false;
}

const std::vector<TestCoreCall>& LoadedProduct::formatRequests() const
{
    if (!product_.description)
        return formatRequests_;
    // Moves the opening and format requests out of the journal into a list that only grows, which
    // keeps the positions held by the plug-ins valid. The other entries are lost when the journal
    // is cleared, so a test that wants them must read the journal first.
    for (const TestCoreCall& call : core_.journal())
        if (call.direction == TestCoreDirection::ToCore &&
            (call.opcode == static_cast<int32_t>(CoreOpcode::OpenInstance) ||
             call.opcode == static_cast<int32_t>(CoreOpcode::SetSampleRateAndFormat)))
            formatRequests_.push_back(call);
    core_.control().clearJournal();
    return formatRequests_;
}

std::string Describe(const std::vector<BusState>& buses)
{
    std::string text;
    for (const BusState& bus : buses) {
        text += "\"" + std::string(bus.name.begin(), bus.name.end()) + "\" " + std::to_string(bus.channels) +
                " channels, arrangement 0x";
        // The arrangement is a 64-bit speaker mask and reads best in hex: a stereo bus called
        // "Aux" comes out as "Aux" 2 channels, arrangement 0x3.
        char hex[20];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(bus.arrangement));
        text += hex;
        text += "; ";
    }
    return text.empty() ? "no buses" : text;
}

HostedPlugin::HostedPlugin(const LoadedProduct& loaded, FUnknown* hostContext, bool connectNow) : product(loaded)
{
    PClassInfo info;
    // Leaving early keeps component null, which is how a caller sees that the plug-in could not be
    // made.
    if (!loaded.loaded() || !loaded.findClass(kVstAudioEffectClass, info))
        return;
    // Skips what earlier instances of this product left in the list. Taken after creation instead,
    // the mark could pass over this component's own opening request.
    formatRequestsRead_ = loaded.formatRequests().size();
    component = CreateFrom<IComponent>(loaded.factory(), info.cid);
    if (!component)
        return;
    // Read at once, so that an opening request made by the creation is claimed before another
    // instance can add its own.
    readJournal();
    if (component->initialize(hostContext) != kResultOk) {
        // Dropped here so that the destructor does not terminate a component that never
        // initialised.
        component = nullptr;
        return;
    }
    processor = FUnknownPtr<IAudioProcessor>(component);

    TUID controllerCid{};
    if (component->getControllerClassId(controllerCid) == kResultOk) {
        controller = CreateFrom<IEditController>(loaded.factory(), controllerCid);
        // A controller that fails to initialise is dropped, and the component goes on without one.
        if (controller && controller->initialize(hostContext) != kResultOk)
            controller = nullptr;
    }
    if (connectNow)
        connect();
}

void HostedPlugin::connect()
{
    // A second call does nothing, so connecting by hand after a constructor that already connected
    // is harmless.
    if (!controller || connected_)
        return;
    FUnknownPtr<IConnectionPoint> componentPoint(component);
    FUnknownPtr<IConnectionPoint> controllerPoint(controller);
    if (!componentPoint || !controllerPoint)
        return;
    // Each side is told of the other, because a connection point sends only to the peer it was
    // given.
    componentPoint->connect(controllerPoint);
    controllerPoint->connect(componentPoint);
    connected_ = true;
    // As the SDK's plug-in provider does: the controller learns the component's state.
    MemoryStream state;
    if (component->getState(&state) == kResultOk) {
        // Writing leaves the stream at its end, so without the rewind the controller would find
        // nothing to read.
        state.seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState(&state);
    }
}

void HostedPlugin::disconnect()
{
    if (!connected_)
        return;
    FUnknownPtr<IConnectionPoint> componentPoint(component);
    FUnknownPtr<IConnectionPoint> controllerPoint(controller);
    // The points are not checked again, since connected_ is set only after both were found.
    componentPoint->disconnect(controllerPoint);
    controllerPoint->disconnect(componentPoint);
    connected_ = false;
}

HostedPlugin::~HostedPlugin()
{
    // The connection is undone while both objects are still initialised; the controller then ends
    // before the component.
    disconnect();
    if (controller)
        controller->terminate();
    if (component)
        component->terminate();
}

std::vector<BusState> HostedPlugin::audioBuses(BusDirection direction) const
{
    std::vector<BusState> buses;
    const int32 count = component->getBusCount(kAudio, direction);
    for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        BusState bus;
        // If the query fails, the entry keeps the defaults of BusState but is still added, so
        // positions match the bus indexes.
        if (component->getBusInfo(kAudio, direction, i, info) == kResultOk) {
            bus.channels = info.channelCount;
            bus.name = std::u16string(reinterpret_cast<const char16_t*>(info.name));
            bus.busType = info.busType;
            bus.flags = info.flags;
        }
        // Asked of the processor and not derived from the channel count, so that the two answers
        // can be checked against each other.
        processor->getBusArrangement(direction, i, bus.arrangement);
        buses.push_back(bus);
    }
    return buses;
}

::testing::AssertionResult HostedPlugin::arrangementsAgreeWithBusInfo() const
{
    // A bus passes when its channel count equals the number of channels in its arrangement, so one
    // reporting stereo must have 2. The first mismatch ends the check with a description of that
    // whole direction.
    for (BusDirection direction : {kInput, kOutput}) {
        for (const BusState& bus : audioBuses(direction)) {
            if (bus.channels != ChannelsOf(bus.arrangement))
                return ::testing::AssertionFailure()
                       << (direction == kInput ? "inputs: " : "outputs: ") << Describe(audioBuses(direction));
        }
    }
    return ::testing::AssertionSuccess();
}

void HostedPlugin::readJournal()
{
    const std::vector<TestCoreCall>& requests = product.formatRequests();
    // Goes by a stored index, so each request is looked at once even though the list grows between
    // calls.
    for (; formatRequestsRead_ < requests.size(); ++formatRequestsRead_) {
        const TestCoreCall& call = requests[formatRequestsRead_];
        // The first opening request past the mark is taken as this plug-in's own; once the handle
        // is known, later openings belong to other instances and are passed over.
        if (call.opcode == static_cast<int32_t>(CoreOpcode::OpenInstance) && coreInstance_ == nullptr) {
            const auto open = call.recordAs<OpenInstanceRecord>();
            // The hook keeps the handle where the core wrote it, for as long as it lives.
            coreInstance_ = open.instanceHandle ? *open.instanceHandle : nullptr;
            toldFormat_ = open.channelFormat;
        } else if (call.opcode == static_cast<int32_t>(CoreOpcode::SetSampleRateAndFormat) &&
                   call.instance == coreInstance_ && coreInstance_ != nullptr) {
            // Requests are matched by handle, and a later one replaces an earlier one, so this
            // ends as the format told last.
            toldFormat_ = call.recordAs<SampleRateAndFormatRecord>().channelFormat;
        }
    }
}

std::optional<int32_t> HostedPlugin::toldChannelFormat()
{
    readJournal();
    // For a product without a description the journal is not collected, so there is nothing to
    // answer with.
    return product.product().description ? toldFormat_ : std::nullopt;
}

::testing::AssertionResult HostedPlugin::coreAgreesWithBuses()
{
    // Works out the format code the main buses stand for and compares it with the one the core was
    // told; auxiliary buses do not count.
    const std::optional<int32_t> told = toldChannelFormat();
    if (!told)
        return ::testing::AssertionSuccess();  // a real core keeps what it was told to itself
    const std::vector<BusState> inputs = audioBuses(kInput);
    const std::vector<BusState> outputs = audioBuses(kOutput);
    const CoreDescription& description = *product.product().description;
    std::optional<int32_t> expected;
    // An instrument is judged by its main output alone: mono is 0 and any other arrangement is 1.
    if (description.isInstrument()) {
        if (!outputs.empty())
            expected = outputs[0].arrangement == kMono ? 0 : 1;
    } else if (!inputs.empty() && !outputs.empty()) {
        // For an effect the main input and output are looked up as a pair among the layouts its
        // description offers. A pair that is not offered leaves expected empty, which is reported
        // as a failure below, as are missing main buses.
        if (const std::optional<LayoutRow> row = OfferedRow(description, inputs[0].arrangement, outputs[0].arrangement))
            expected = row->code;
    }
    if (!expected)
        return ::testing::AssertionFailure() << "main buses that no offered layout has: inputs " << Describe(inputs)
                                             << " outputs " << Describe(outputs);
    if (*expected != *told)
        return ::testing::AssertionFailure() << "the core was told channel format " << *told << ", the buses ("
                                             << Describe(inputs) << " / " << Describe(outputs) << ") are format "
                                             << *expected;
    return ::testing::AssertionSuccess();
}

}  // namespace Conformance
