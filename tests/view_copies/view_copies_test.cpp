// Two copies of the module loaded side by side, each with a view attached: each copy has a
// window class of its own, registered for its own instance handle, and each view is an object
// of its own copy only.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/source/fobject.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "primed_module.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/host_window.h"
#include "support/message_box_watcher.h"
#include "test_core_client.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// Only the fixed start of the class name is compared. What follows the final dot differs between
// the copies, so the test checks that part by inequality alone.
const std::wstring kClassPrefix = L"Qv_TestPlug_v258_f11_Window.";

// One plug-in instance of a loaded copy as a host builds it: component and controller from the
// copy's factory, connected to each other, and the controller's view attached to a window.
class OpenEditor {
public:
    // Each step that fails returns early and leaves the later members null, so a half-built editor
    // shows up as a null view(). The test has to check view() before using it.
    explicit OpenEditor(const PrimedModule& module)
    {
        // owned takes over a reference that was already counted, without adding another. The
        // factory needs two classes because index 0 is taken as the component and index 1 as the
        // controller.
        factory_ = owned(module.getPluginFactory());
        if (!factory_ || factory_->countClasses() < 2)
            return;
        PClassInfo componentClass;
        PClassInfo controllerClass;
        factory_->getClassInfo(0, &componentClass);
        factory_->getClassInfo(1, &controllerClass);
        void* object = nullptr;
        if (factory_->createInstance(componentClass.cid, Vst::IComponent::iid, &object) != kResultOk)
            return;
        // The new object is wrapped at once, because the next createInstance call writes to the
        // same variable and the reference would otherwise be lost.
        component_ = owned(static_cast<Vst::IComponent*>(object));
        if (factory_->createInstance(controllerClass.cid, Vst::IEditController::iid, &object) != kResultOk)
            return;
        controller_ = owned(static_cast<Vst::IEditController*>(object));
        // Both halves are initialized with the same host object before they are connected, so
        // neither receives a message from its peer while still uninitialized.
        component_->initialize(host_);
        controller_->initialize(host_);
        FUnknownPtr<Vst::IConnectionPoint> componentPoint(component_);
        FUnknownPtr<Vst::IConnectionPoint> controllerPoint(controller_);
        if (!componentPoint || !controllerPoint)
            return;
        // A connect call tells only the called side about its peer, so the link needs one call in
        // each direction.
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
        view_ = owned(controller_->createView(Vst::ViewType::kEditor));
        if (view_)
            view_->attached(window_.handle(), kPlatformTypeHWND);
    }
    ~OpenEditor()
    {
        // Teardown runs against the order of construction. The view leaves the window and is
        // released while its controller is still alive, then the two halves are disconnected, and
        // only then are they terminated.
        if (view_) {
            view_->removed();
            view_ = nullptr;
        }
        if (controller_ && component_) {
            FUnknownPtr<Vst::IConnectionPoint>(component_)->disconnect(FUnknownPtr<Vst::IConnectionPoint>(controller_));
            FUnknownPtr<Vst::IConnectionPoint>(controller_)->disconnect(FUnknownPtr<Vst::IConnectionPoint>(component_));
        }
        if (controller_)
            controller_->terminate();
        if (component_)
            component_->terminate();
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    IPlugView* view() const { return view_; }
    HWND child() const { return window_.child(); }

private:
    // Members are destroyed in reverse order of declaration, so the window and the host object
    // outlive the interfaces that were given them. Keep these two first.
    HostWindow window_;
    IPtr<Vst::HostApplication> host_ = owned(new Vst::HostApplication);
    IPtr<IPluginFactory> factory_;
    IPtr<Vst::IComponent> component_;
    IPtr<Vst::IEditController> controller_;
    IPtr<IPlugView> view_;
};

std::wstring ClassNameOf(HWND window)
{
    // The zeroed buffer makes a failed call come back as an empty string. GetClassNameW cuts off a
    // name that does not fit, terminator included.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

bool RegisteredFor(HMODULE module, const std::wstring& className)
{
    WNDCLASSEXW info{};
    // Windows checks the structure size, so it must be set before the call. The lookup goes by
    // instance handle as well as name, which is what lets the test tell the two copies apart.
    info.cbSize = sizeof info;
    return GetClassInfoExW(module, className.c_str(), &info) != FALSE;
}

HMODULE ModuleOf(const std::wstring& name)
{
    // GetModuleHandleW only finds a module that is already loaded and adds no reference, so call
    // this while the PrimedModule is alive. A module that is not loaded gives null.
    return GetModuleHandleW((TestProgramDirectory() + name + L".vst3").c_str());
}

TEST(ViewCopies, EachLoadedCopyHasAWindowClassOfItsOwn)
{
    // Declared first, so it is destroyed after the copies and the core client.
    MessageBoxWatcher boxes;
    TestCoreClient core;
    ASSERT_TRUE(core.loaded());
    CoreDescription editor{};
    editor.setText(DescriptionField::PluginName, "Test Plug");
    editor.setInt32(DescriptionField::StereoLayout, 1);
    editor.setInt32(DescriptionField::SeparateController, 1);
    editor.setInt32(DescriptionField::DefaultEditorWidth, 300);
    editor.setInt32(DescriptionField::DefaultEditorHeight, 200);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &editor);
    CoreDescription product{};
    // This name and the version 258 below reappear in kClassPrefix and must change together with
    // it. The plug-in name set above, with its space, is not the one used there.
    product.setText(DescriptionField::ProductName, "TestPlug");
    product.setUint32(DescriptionField::ProductVersion, 258);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst), &product);

    PrimedModule firstCopy(L"view_copy_a", TestCoreProduct("FixedChannelConfig:stereo"));
    PrimedModule secondCopy(L"view_copy_b", TestCoreProduct("FixedChannelConfig:stereo"));
    ASSERT_TRUE(firstCopy.loaded()) << firstCopy.error();
    ASSERT_TRUE(secondCopy.loaded()) << secondCopy.error();
    const HMODULE firstModule = ModuleOf(L"view_copy_a");
    const HMODULE secondModule = ModuleOf(L"view_copy_b");
    // With equal handles, the checks below would demand that one class be both registered and not
    // registered for the same module. Two null handles are caught here as well.
    ASSERT_NE(firstModule, secondModule);
    {
        // Both editors are open at once, so both classes are looked up while in use. The inner
        // block closes them before the message boxes are counted, so a box raised on closing
        // counts too.
        OpenEditor first(firstCopy);
        OpenEditor second(secondCopy);
        ASSERT_NE(first.view(), nullptr);
        ASSERT_NE(second.view(), nullptr);
        ASSERT_NE(first.child(), nullptr);
        ASSERT_NE(second.child(), nullptr);

        const std::wstring firstClass = ClassNameOf(first.child());
        const std::wstring secondClass = ClassNameOf(second.child());
        EXPECT_EQ(firstClass.rfind(kClassPrefix, 0), 0u);
        EXPECT_EQ(secondClass.rfind(kClassPrefix, 0), 0u);
        EXPECT_NE(firstClass, secondClass);
        // Each class is looked up under both handles: found under its own module, not found under
        // the other.
        EXPECT_TRUE(RegisteredFor(firstModule, firstClass));
        EXPECT_FALSE(RegisteredFor(secondModule, firstClass));
        EXPECT_TRUE(RegisteredFor(secondModule, secondClass));
        EXPECT_FALSE(RegisteredFor(firstModule, secondClass));

        // Each copy has its own object identifier: this program's is nobody's but its own.
        void* object = reinterpret_cast<void*>(0x1);
        // The pointer starts as a non-null dummy, so finding null afterwards proves that the
        // refusing call wrote to it.
        EXPECT_EQ(first.view()->queryInterface(FObject::iid, &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(second.view()->queryInterface(FObject::iid, &object), kNoInterface);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
