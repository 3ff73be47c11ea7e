// The edit controller as a host meets it in the loaded module: created through the factory's
// controller class, connected to a component of the same factory, answering from its table.
#include <gtest/gtest.h>

#include <cstring>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/parameter_records.h"
#include "pluginterfaces/gui/iplugview.h"
#include "primed_module.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "sdk/plugin_hooks/plugin_hooks_interfaces.h"
#include "support/message_box_watcher.h"
#include "test_core_client.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// SeparateController makes the factory list the controller class this test creates, and Instrument
// brings the MIDI controller proxies into the controller's table. Without either field the
// expectations below would not hold.
CoreDescription InstrumentWithController()
{
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::PluginName, "Keys");
    description.setUint32(DescriptionField::ClassCode, 0x0A0B0C0D);
    description.setText(DescriptionField::IdentifierName, "KEY");
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::Instrument, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    return description;
}

// The minimum stays 0 from the value initialisation, so the range is 0 to 2 and a normalised value
// is the plain value divided by 2.
ParameterDescription Volume()
{
    ParameterDescription parameter{};
    std::strcpy(parameter.name, "Volume");
    parameter.automatable = 1;
    parameter.maximum = 2.0f;
    parameter.curve = 1;
    return parameter;
}

// Walks the factory's classes in listing order and returns the first one of the category that can
// be created. A class whose creation fails is passed over and the search goes on; null comes back
// when none is left.
template <typename Interface>
IPtr<Interface> Create(IPluginFactory& factory, const char* category)
{
    PClassInfo info;
    for (int32 i = 0; i < factory.countClasses(); ++i) {
        if (factory.getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, category) == 0) {
            void* object = nullptr;
            // createInstance hands over an object with one reference already counted. owned adopts
            // that reference without adding another, so the object dies with the last IPtr.
            if (factory.createInstance(info.cid, Interface::iid, &object) == kResultOk)
                return owned(static_cast<Interface*>(object));
        }
    }
    return nullptr;
}

class ControllerHost : public ::testing::Test {
protected:
    // The script has to be in place before a test loads its module, because the module asks for
    // its description once and keeps the answer.
    void SetUp() override
    {
        ASSERT_TRUE(core.loaded());
        const CoreDescription description = InstrumentWithController();
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
        const ParameterDescription volume = Volume();
        core.control().setParameters(&volume, 1);
    }

    // The count is made unsigned so that it compares with the 1u literals without a sign mismatch.
    size_t requests(CoreOpcode opcode) const { return static_cast<size_t>(core.control().callCount(opcode)); }

    // Members are destroyed in reverse order, so the core client outlives the box watcher and the
    // host. The module is local to the test body and is unloaded before any of them.
    TestCoreClient core;
    MessageBoxWatcher boxes;
    HostApplication host;
};

TEST_F(ControllerHost, TheFactorysControllerServesTheComponentItIsConnectedTo)
{
    PrimedModule module(L"host_controller", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    {
        // The inner block ends the lives of the component and the controller while the module is
        // still loaded, since their release code lies in it. It also lets the test count
        // CloseInstance afterwards.
        IPtr<IComponent> component = Create<IComponent>(*factory, "Audio Module Class");
        IPtr<IEditController> controller = Create<IEditController>(*factory, "Component Controller Class");
        ASSERT_TRUE(component);
        ASSERT_TRUE(controller);

        // The component names the class the host just created.
        TUID named{};
        ASSERT_EQ(component->getControllerClassId(named), kResultOk);
        PClassInfo controllerInfo;
        // Index 1 is the controller class; the component class is listed first, at index 0.
        ASSERT_EQ(factory->getClassInfo(1, &controllerInfo), kResultOk);
        EXPECT_EQ(std::memcmp(named, controllerInfo.cid, sizeof named), 0);

        ASSERT_EQ(component->initialize(&host), kResultOk);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        EXPECT_EQ(requests(CoreOpcode::Initialize), 1u);  // from the component only
        // An initialised controller has no table of its own yet: it stays empty until the two
        // objects are connected.
        EXPECT_EQ(controller->getParameterCount(), 0);

        FUnknownPtr<IConnectionPoint> componentPoint(component);
        FUnknownPtr<IConnectionPoint> controllerPoint(controller);
        ASSERT_TRUE(componentPoint && controllerPoint);
        // The host connects both directions, and the table is expected only once both calls have
        // succeeded.
        ASSERT_EQ(componentPoint->connect(controllerPoint), kResultOk);
        ASSERT_EQ(controllerPoint->connect(componentPoint), kResultOk);

        // An instrument's table: its core parameter, then the 130 MIDI controller proxies.
        EXPECT_EQ(controller->getParameterCount(), 131);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
        EXPECT_EQ(info.title[0], u'V');
        // A quarter of the range 0 to 2 is 0.5.
        EXPECT_EQ(controller->normalizedParamToPlain(0, 0.25), 0.5);
        FUnknownPtr<IMidiMapping> mapping(controller);
        ASSERT_TRUE(mapping);
        ParamID id = 0;
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 1, id), kResultOk);
        // Id 0 is the core parameter and the proxies follow from 1, so controller 0 would take id
        // 1 and controller 1 takes id 2.
        EXPECT_EQ(id, 2u);

        const float plain = 1.5f;
        // The core is scripted to answer the value request with a plain 1.5, which the controller
        // has to return normalised: 1.5 / 2 = 0.75.
        core.control().setRecordBytes(CoreOpcode::GetParameterValue, 4, &plain, sizeof plain);
        EXPECT_EQ(controller->getParamNormalized(0), 0.75);
        // The count covers the whole test so far, so connecting, reading the parameter info and
        // converting values asked the core for no value.
        EXPECT_EQ(requests(CoreOpcode::GetParameterValue), 1u);

        FUnknownPtr<PluginHooks::IQvoPresets> presets(controller);
        ASSERT_TRUE(presets);
        EXPECT_EQ(presets->presetRequest(1, 2, true), 0);
        EXPECT_EQ(requests(CoreOpcode::PresetRequest), 1u);

        // createView returns a reference the caller owns. The view is dropped before the
        // disconnects, as a host closes the editor before it takes the plug-in apart.
        IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
        EXPECT_TRUE(view);
        view = nullptr;

        controllerPoint->disconnect(componentPoint);
        componentPoint->disconnect(controllerPoint);
        // The table goes with the connection: after both disconnects the controller is back to the
        // empty state it had before.
        EXPECT_EQ(controller->getParameterCount(), 0);
        controller->terminate();
        component->terminate();
    }
    // Both objects are gone with the host's references: the core instance is closed.
    EXPECT_EQ(requests(CoreOpcode::CloseInstance), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
    // The factory reference from getPluginFactory is given back before the module's destructor
    // unloads the code behind it.
    factory->release();
}

// Hosts show their own panel of the parameters when the controller offers no view.
TEST_F(ControllerHost, ACoreWithoutAnEditorGetsNoView)
{
    CoreDescription description = InstrumentWithController();
    description.setInt32(DescriptionField::NoEditor, 1);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    PrimedModule module(L"host_no_editor", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(module.loaded()) << module.error();
    IPluginFactory* factory = module.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    {
        IPtr<IComponent> component = Create<IComponent>(*factory, "Audio Module Class");
        IPtr<IEditController> controller = Create<IEditController>(*factory, "Component Controller Class");
        ASSERT_TRUE(component && controller);
        ASSERT_EQ(component->initialize(&host), kResultOk);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        FUnknownPtr<IConnectionPoint> componentPoint(component);
        FUnknownPtr<IConnectionPoint> controllerPoint(controller);
        ASSERT_EQ(componentPoint->connect(controllerPoint), kResultOk);
        ASSERT_EQ(controllerPoint->connect(componentPoint), kResultOk);

        EXPECT_EQ(controller->getParameterCount(), 131);
        EXPECT_EQ(controller->createView(ViewType::kEditor), nullptr);
        EXPECT_EQ(requests(CoreOpcode::EditorRequest), 0u);

        controllerPoint->disconnect(componentPoint);
        componentPoint->disconnect(controllerPoint);
        controller->terminate();
        component->terminate();
    }
    factory->release();
}

}  // namespace
