#pragma once
// One plug-in instance as a host assembles it: component and edit controller created, both
// initialized with the SDK's host application, connected both ways, a component handler of the
// host's own set on the controller. Tests that need a controller without its component make one
// with MakeController.
#include <gtest/gtest.h>

#include <vector>

#include "base/source/fobject.h"
#include "component_support/component_harness.h"
#include "process_support/recording_controller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/controller/vst3_edit_controller.h"

namespace ControllerTest {

// The host's component handler: records every call and counts the queries for the second
// handler interface, which it offers only when asked to.
class HostHandler : public Steinberg::FObject,
                    public Steinberg::Vst::IComponentHandler,
                    public Steinberg::Vst::IComponentHandler2 {
public:
    explicit HostHandler(bool offersHandler2 = true) : offersHandler2_(offersHandler2) {}

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override { return record({HandlerCall::Begin, id, 0}); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        return record({HandlerCall::Perform, id, value});
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override { return record({HandlerCall::End, id, 0}); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        return record({HandlerCall::Restart, 0, static_cast<double>(flags)});
    }
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler2::iid)) {
            ++handler2Queries;
            if (!offersHandler2_) {
                *obj = nullptr;
                return Steinberg::kNoInterface;
            }
        }
        QUERY_INTERFACE(iid, obj, Steinberg::Vst::IComponentHandler::iid, Steinberg::Vst::IComponentHandler)
        QUERY_INTERFACE(iid, obj, Steinberg::Vst::IComponentHandler2::iid, Steinberg::Vst::IComponentHandler2)
        return FObject::queryInterface(iid, obj);
    }
    REFCOUNT_METHODS(Steinberg::FObject)

    std::vector<HandlerCall> calls;
    int handler2Queries = 0;

private:
    Steinberg::tresult record(const HandlerCall& call)
    {
        calls.push_back(call);
        return Steinberg::kResultOk;
    }

    bool offersHandler2_;
};

// A controller as the factory creates it, holding its creation reference.
inline Steinberg::IPtr<VST3EditController> MakeController()
{
    Steinberg::FUnknown* created = VST3EditController::createInstance(nullptr);
    return Steinberg::owned(static_cast<VST3EditController*>(static_cast<Steinberg::Vst::IEditController*>(created)));
}

class ControlledInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(component->initialize(&host), Steinberg::kResultOk);
        ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
        ASSERT_EQ(component->connect(controller), Steinberg::kResultOk);
        ASSERT_EQ(controller->connect(component), Steinberg::kResultOk);
        ASSERT_EQ(controller->setComponentHandler(handler), Steinberg::kResultOk);
        Core().clearJournal();
    }
    void TearDown() override
    {
        controller->disconnect(component);
        component->disconnect(controller);
        controller->terminate();
        component->terminate();
    }

    Steinberg::Vst::HostApplication host;
    Steinberg::IPtr<VST3Plugin> component = MakeComponent();
    Steinberg::IPtr<VST3EditController> controller = MakeController();
    Steinberg::IPtr<HostHandler> handler = Steinberg::owned(new HostHandler);
};

}  // namespace ControllerTest
