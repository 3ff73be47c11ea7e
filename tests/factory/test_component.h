#pragma once
// A stand-in for the module's classes: answers FUnknown and IPluginBase and counts the objects
// alive, so that tests see every reference the factory takes and drops.
#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>

class TestComponent : public Steinberg::IPluginBase
{
public:
    static std::atomic<int> alive;
    static Steinberg::FUnknown* create(void* context);
    static Steinberg::FUnknown* createNothing(void* context);
    // The context the last create was given.
    static void* lastContext;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override;
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API terminate() override { return Steinberg::kResultOk; }

    Steinberg::uint32 references() const { return refCount; }

private:
    TestComponent() { ++alive; }
    virtual ~TestComponent() { --alive; }

    std::atomic<Steinberg::uint32> refCount{1};
};
