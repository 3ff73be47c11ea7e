#pragma once
// The module's class factory: the registry of classes a host enumerates and creates, in the
// shape of the SDK's CPluginFactory, which the packaged SDK does not ship.
#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <functional>
#include <vector>

namespace Steinberg {

// Returns a new object holding one reference, or null; the context is the one given at
// registration.
using CreateInstanceFunc = FUnknown* (*)(void* context);

class CPluginFactory : public IPluginFactory3
{
public:
    // onDestroyed runs when the last reference goes, so that whoever hands the factory out can
    // forget it. The factory starts with one reference, owned by the creator.
    explicit CPluginFactory(const PFactoryInfo& info, std::function<void()> onDestroyed = {});
    virtual ~CPluginFactory();

    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // Classes are listed in registration order. A class without a creation function is listed
    // but answers createInstance with kNotImplemented.
    void registerClass(const PClassInfo2& info, CreateInstanceFunc create, void* context = nullptr);

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct RegisteredClass
    {
        PClassInfo2 info;
        CreateInstanceFunc create;
        void* context;
    };

    const RegisteredClass* classAt(int32 index) const;

    std::atomic<uint32> refCount{1};
    PFactoryInfo factoryInfo;
    std::vector<RegisteredClass> classes;
    std::function<void()> onDestroyed;
};

}  // namespace Steinberg
