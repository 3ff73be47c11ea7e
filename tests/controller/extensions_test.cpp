// The controller's extensions as hosts use them: MIDI controller mapping, the channel name the
// host reports, the maker's interfaces that hand data to the core, and the interfaces it offers.
#include <array>
#include <cstring>
#include <string>

#include "controller/controller_fixture.h"
#include "qvcore/extension_records.h"
#include "qvcore/hook_callback_records.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstchannelcontextinfo.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using PluginHooks::IQvDebugTransport;
using PluginHooks::IQvoPresets;

namespace ControllerTest {
namespace {

std::string ChannelNameOf(VST3Plugin& component)
{
    ChannelNameRecord record{};
    component.getChannelName(record);
    return record.known ? std::string(record.bytes, record.length) : "<none>";
}

void SetChannelName(HostAttributeList& list, const std::u16string& name)
{
    // The cast is there because TChar and char16_t may be different types to the compiler, though
    // both hold 16-bit units.
    list.setString(ChannelContext::kChannelNameKey, reinterpret_cast<const TChar*>(name.c_str()));
}

using Extensions = MidiEffectInstance;

TEST_F(Extensions, MidiControllersMapToTheirProxiesOnEveryBusAndChannel)
{
    struct Case {
        int32 bus;
        int16 channel;
        CtrlNumber number;
        tresult result;
        ParamID id;  // when found
    };
    // The id is the controller number added to the three core parameters: number 7 gives 10, and
    // 129 gives 132, the last proxy. Number 130 is the first beyond the table. Bus and channel
    // play no part, so even -1 for both is accepted.
    const Case cases[] = {
        {0, 0, 7, kResultOk, kCoreParameters + 7},
        {3, 15, 7, kResultOk, kCoreParameters + 7},
        {-1, -1, 0, kResultOk, kCoreParameters},
        {0, 0, 129, kResultOk, kCoreParameters + 129},
        {0, 0, 130, kResultFalse, 0},
        {0, 0, -1, kResultFalse, 0},
        {0, 0, 32767, kResultFalse, 0},
    };
    for (const Case& c : cases) {
        // A value no case expects, so that a refused lookup can be seen to leave the caller's id
        // untouched.
        ParamID id = 12345;
        EXPECT_EQ(controller->getMidiControllerAssignment(c.bus, c.channel, c.number, id), c.result) << c.number;
        EXPECT_EQ(id, c.result == kResultOk ? c.id : 12345u) << c.number;
    }
    // Takes the component away, and the parameter table with it, so a number that was found above
    // is now refused.
    controller->disconnect(component);
    ParamID id = 0;
    EXPECT_EQ(controller->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
}

TEST_F(Extensions, TheChannelNameReachesTheCoreOncePerChange)
{
    struct Step {
        std::u16string name;
        std::string stored;
        size_t notices;  // core requests so far
    };
    const Step steps[] = {
        {u"Drums", "Drums", 1},
        {u"Drums", "Drums", 1},
        {u"Bass \u00e9", "Bass \xc3\xa9", 2},
        {u"", "", 3},
        {u"", "", 3},
    };
    for (const Step& step : steps) {
        // A new list for each step, so a repeated name can be recognized only by comparing it with
        // the stored text.
        HostAttributeList list;
        SetChannelName(list, step.name);
        EXPECT_EQ(controller->setChannelContextInfos(&list), kResultOk);
        EXPECT_EQ(ChannelNameOf(*component), step.stored);
        EXPECT_EQ(RequestsToCore(CoreOpcode::ChannelNameChanged).size(), step.notices) << step.stored;
    }
}

TEST_F(Extensions, AChannelNameTooLongForTheBufferIsCutAndEnds)
{
    HostAttributeList list;
    SetChannelName(list, std::u16string(200, u'x'));
    EXPECT_EQ(controller->setChannelContextInfos(&list), kResultOk);
    // Of the 200 characters, one byte each in UTF-8, 127 are kept.
    EXPECT_EQ(ChannelNameOf(*component), std::string(127, 'x'));
}

TEST_F(Extensions, WithoutANameTheListsAnswerComesBackAndTheCoreHearsNothing)
{
    HostAttributeList list;
    // The list is not empty but holds no name, so what is refused here is the missing name and not
    // an empty list.
    list.setInt(ChannelContext::kChannelIndexKey, 3);
    EXPECT_EQ(controller->setChannelContextInfos(&list), kResultFalse);
    EXPECT_EQ(controller->setChannelContextInfos(nullptr), kResultFalse);
    EXPECT_EQ(ChannelNameOf(*component), "<none>");
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(Extensions, WithoutAComponentTheNameIsAcceptedAndGoesNowhere)
{
    controller->disconnect(component);
    HostAttributeList list;
    SetChannelName(list, u"Drums");
    // Success is reported even though no component is there to store the name, so the host sees no
    // failure.
    EXPECT_EQ(controller->setChannelContextInfos(&list), kResultOk);
    EXPECT_EQ(ChannelNameOf(*component), "<none>");
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(Extensions, DebugTransportHandsTheCallersDataToTheCore)
{
    // The query needs a single FUnknown to start from. The controller inherits several through its
    // interfaces, so the cast picks one of them.
    FUnknownPtr<IQvDebugTransport> transport(static_cast<IEditController*>(controller));
    ASSERT_TRUE(transport);
    char data[32] = {};
    // The size needs more than 32 bits, so a narrowed value would show. It is also far larger than
    // the array, so the pointer and size may only be passed on, not used to read the data.
    EXPECT_EQ(transport->sendData(data, 0x123456789ull), 0);
    EXPECT_EQ(transport->sendBuffer(data, 24), 0);
    // A size of 0 still reaches the core, but with a null buffer in place of the caller's pointer,
    // as the second expected entry below shows.
    EXPECT_EQ(transport->sendBuffer(data, 0), 0);
    // The core's answer is not passed through as it is: 0 stays 0, while 5 comes back to the
    // caller as 1.
    Core().setAnswer(CoreOpcode::DebugTransportBuffer, 5);
    EXPECT_EQ(transport->sendBuffer(data, 8), 1);

    const std::vector<TestCoreCall> sent = RequestsToCore(CoreOpcode::DebugTransportData);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arg, 1u);
    EXPECT_EQ(sent[0].instance, component->coreInstance());
    EXPECT_EQ(sent[0].recordAs<DebugTransportDataRecord>().data, data);
    EXPECT_EQ(sent[0].recordAs<DebugTransportDataRecord>().size, 0x123456789ull);

    const std::vector<TestCoreCall> buffers = RequestsToCore(CoreOpcode::DebugTransportBuffer);
    struct Expected {
        void* buffer;
        int32_t size;
    };
    const Expected expected[] = {{data, 24}, {nullptr, 0}, {data, 8}};
    ASSERT_EQ(buffers.size(), 3u);
    for (size_t i = 0; i < buffers.size(); ++i) {
        EXPECT_EQ(buffers[i].arg, 1u);
        EXPECT_EQ(buffers[i].recordAs<DebugTransportBufferRecord>().buffer, expected[i].buffer) << i;
        EXPECT_EQ(buffers[i].recordAs<DebugTransportBufferRecord>().size, expected[i].size) << i;
    }
}

TEST_F(Extensions, PresetRequestsReachTheCoreWithTheInstanceLockLetGo)
{
    FUnknownPtr<IQvoPresets> presets(static_cast<IEditController*>(controller));
    ASSERT_TRUE(presets);
    // Negative and using all 64 bits, so a lost upper half or a lost sign would change the value
    // the core receives.
    EXPECT_EQ(presets->presetRequest(-0x1122334455667788ll, 42, true), 0);
    Core().setAnswer(CoreOpcode::PresetRequest, 2);
    EXPECT_EQ(presets->presetRequest(9, -3, false), 1);
    // Depth 0 means that neither request, the one answered with 0 nor the one answered with 2,
    // left this thread holding the lock.
    EXPECT_EQ(component->instanceLock().depthHeldByThisThread(), 0);

    const std::vector<TestCoreCall> requests = RequestsToCore(CoreOpcode::PresetRequest);
    ASSERT_EQ(requests.size(), 2u);
    const PresetRequestRecord first = requests[0].recordAs<PresetRequestRecord>();
    EXPECT_EQ(first.value, -0x1122334455667788ll);
    EXPECT_EQ(first.number, 42);
    EXPECT_EQ(first.flag, 1);
    const PresetRequestRecord second = requests[1].recordAs<PresetRequestRecord>();
    EXPECT_EQ(second.value, 9);
    EXPECT_EQ(second.number, -3);
    EXPECT_EQ(second.flag, 0);
    EXPECT_EQ(requests[1].arg, 1u);
}

TEST_F(Extensions, TheMakersInterfacesRefuseWithoutAComponent)
{
    controller->disconnect(component);
    char data[4] = {};
    // The refusal is the same 1 that a non-zero answer of the core gives, so only the empty list
    // of requests shows that the core was not asked.
    EXPECT_EQ(controller->sendData(data, sizeof data), 1);
    EXPECT_EQ(controller->sendBuffer(data, sizeof data), 1);
    EXPECT_EQ(controller->presetRequest(1, 2, true), 1);
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST(MakersInterfaceIds, AreTheMakersBytes)
{
    using Bytes = std::array<uint8_t, 16>;
    // Copies the 16 bytes as they lie in memory, since that is the form in which queryInterface
    // receives and compares an id.
    const auto bytesOf = [](const FUID& id) {
        Bytes bytes;
        std::memcpy(bytes.data(), id.toTUID(), bytes.size());
        return bytes;
    };
    EXPECT_EQ(bytesOf(IQvDebugTransport::iid),
              (Bytes{0xa3, 0x20, 0x61, 0xdc, 0xec, 0xaa, 0x1b, 0x44, 0xa3, 0xd3, 0xc7, 0x0d, 0xcc, 0xd3, 0x04, 0x90}));
    EXPECT_EQ(bytesOf(IQvoPresets::iid),
              (Bytes{0x80, 0xdd, 0x70, 0x90, 0x52, 0x43, 0x31, 0x46, 0x8f, 0xba, 0xcf, 0xc9, 0xe1, 0xc2, 0x82, 0x06}));
}

TEST(ControllerInterfaces, AreOfferedWithAReferenceAndOthersRefused)
{
    IPtr<VST3EditController> controller = MakeController();
    FUnknown* object = static_cast<IEditController*>(controller);
    struct Case {
        const char* name;
        const TUID& iid;
        void* expected;
    };
    VST3EditController* self = controller;
    // Each expected value is the address of that very base within the object. The bases can lie at
    // different addresses, so a pointer cast to the wrong one is caught. IPluginBase goes through
    // ComponentBase because the edit controller interface derives from it as well, and a direct
    // cast would be ambiguous.
    const Case cases[] = {
        {"IMidiMapping", IMidiMapping::iid, static_cast<IMidiMapping*>(self)},
        {"IQvDebugTransport", IQvDebugTransport::iid, static_cast<IQvDebugTransport*>(self)},
        {"IQvoPresets", IQvoPresets::iid, static_cast<IQvoPresets*>(self)},
        {"IInfoListener", ChannelContext::IInfoListener::iid, static_cast<ChannelContext::IInfoListener*>(self)},
        {"IUnitInfo", IUnitInfo::iid, static_cast<IUnitInfo*>(self)},
        {"IEditController", IEditController::iid, static_cast<IEditController*>(self)},
        {"IEditController2", IEditController2::iid, static_cast<IEditController2*>(self)},
        {"IPluginBase", IPluginBase::iid, static_cast<IPluginBase*>(static_cast<ComponentBase*>(self))},
        {"IConnectionPoint", IConnectionPoint::iid, static_cast<IConnectionPoint*>(self)},
        {"IPlugView", IPlugView::iid, nullptr},
        {"IComponent", IComponent::iid, nullptr},
        {"IAudioProcessor", IAudioProcessor::iid, nullptr},
        // The component reaches its controller through the live-object registry instead.
        {"the component's link", EditControllerLink::iid, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as neither null nor a valid address, so a refusal has to write null itself to
        // pass.
        void* found = reinterpret_cast<void*>(1);
        const int32 before = controller->getRefCount();
        const tresult result = object->queryInterface(c.iid, &found);
        EXPECT_EQ(found, c.expected) << c.name;
        if (c.expected != nullptr) {
            EXPECT_EQ(result, kResultOk) << c.name;
            EXPECT_EQ(controller->getRefCount(), before + 1) << c.name;
            // Gives back the reference the query added, so no case leaves the controller held by
            // more than before.
            static_cast<FUnknown*>(static_cast<IEditController*>(controller.get()))->release();
        } else {
            EXPECT_EQ(result, kNoInterface) << c.name;
            EXPECT_EQ(controller->getRefCount(), before) << c.name;
        }
    }
}

}  // namespace
}  // namespace ControllerTest
