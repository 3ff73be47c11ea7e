/*
 * Builds a working plug-in object from a module's class factory and moves its state in and out as
 * bytes. Creation runs in a fixed order: component, initialize, processor interface, then the
 * controller with its handler, connection and first state. Two flags record which initialize calls
 * succeeded, and the destructor reads them, so a creation abandoned halfway undoes just the steps
 * that were taken. Failures come back as text that carries the plug-in's result code. Loading a
 * state ends with the same controller sync that creation ends with.
 */
#include "plugin_instance.h"

#include <cstdio>
#include <cstring>

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "component_handler.h"

namespace HostTool {

using namespace Steinberg;

// Results are signed, so the cast prints a negative code as its bit pattern: -1 becomes
// 0xFFFFFFFF. Ten characters and the NUL fit the 16-byte buffer.
std::string ResultText(tresult result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

Parsed<std::unique_ptr<PluginInstance>> PluginInstance::Create(IPluginFactory* factory)
{
    using Result = Parsed<std::unique_ptr<PluginInstance>>;
    // The constructor is private, which rules out std::make_unique here. From this line on, each
    // failing return destroys the half-built instance through its destructor.
    std::unique_ptr<PluginInstance> instance(new PluginInstance);
    const int32 classCount = factory->countClasses();
    for (int32 i = 0; i < classCount; ++i) {
        PClassInfo info{};
        // A class whose info cannot be read is skipped like one of another category. The first
        // match ends the search, even when creating it fails.
        if (factory->getClassInfo(i, &info) != kResultOk || std::strcmp(info.category, kVstAudioEffectClass) != 0)
            continue;
        void* object = nullptr;
        const tresult created = factory->createInstance(info.cid, Vst::IComponent::iid, &object);
        if (created != kResultOk || !object)
            return Result::Failure("the factory did not create the audio component '" + std::string(info.name) +
                                   "' (" + ResultText(created) + ")");
        // createInstance hands over a reference that the caller must release; owned takes it
        // without adding another.
        instance->component_ = owned(static_cast<Vst::IComponent*>(object));
        instance->name_ = info.name;
        break;
    }
    if (!instance->component_)
        return Result::Failure("the module has no class of category \"" + std::string(kVstAudioEffectClass) + "\"");

    instance->hostContext_ = owned(static_cast<FUnknown*>(new Vst::HostApplication));
    const tresult initialized = instance->component_->initialize(instance->hostContext_);
    if (initialized != kResultOk)
        return Result::Failure("the audio component refused initialize (" + ResultText(initialized) + ")");
    // Set only after initialize succeeded, because the destructor calls terminate on the component
    // when it sees this flag.
    instance->componentInitialized_ = true;
    instance->processor_ = FUnknownPtr<Vst::IAudioProcessor>(instance->component_);
    if (!instance->processor_)
        return Result::Failure("the audio component has no IAudioProcessor");
    const std::string controllerError = instance->attachController(factory);
    if (!controllerError.empty())
        return Result::Failure(controllerError);
    return Result::Success(std::move(instance));
}

// Returns an error text, or an empty string both when a controller is ready and when the plug-in
// has none. The only failure is a separate controller that refuses initialize. A controller class
// that is missing or cannot be created leads to the component being tried instead.
std::string PluginInstance::attachController(IPluginFactory* factory)
{
    TUID controllerClass{};
    if (component_->getControllerClassId(controllerClass) == kResultOk) {
        void* object = nullptr;
        if (factory->createInstance(controllerClass, Vst::IEditController::iid, &object) == kResultOk && object) {
            controller_ = owned(static_cast<Vst::IEditController*>(object));
            const tresult initialized = controller_->initialize(hostContext_);
            if (initialized != kResultOk)
                return "the edit controller refused initialize (" + ResultText(initialized) + ")";
            // Stays false for a component that is its own controller. That object was already
            // initialized as the component, so the flag keeps it from being connected to itself
            // and from being terminated twice.
            controllerInitialized_ = true;
        }
    }
    if (!controller_)
        controller_ = FUnknownPtr<Vst::IEditController>(component_);  // a single-object plug-in
    if (!controller_)
        return "";
    componentHandler_ = owned(static_cast<Vst::IComponentHandler*>(new ComponentHandler));
    controller_->setComponentHandler(componentHandler_);
    if (controllerInitialized_) {
        componentConnection_ = FUnknownPtr<Vst::IConnectionPoint>(component_);
        controllerConnection_ = FUnknownPtr<Vst::IConnectionPoint>(controller_);
        if (componentConnection_ && controllerConnection_) {
            componentConnection_->connect(controllerConnection_);
            controllerConnection_->connect(componentConnection_);
        } else {
            // The connection is made in both directions or not at all. Clearing both pointers
            // keeps the destructor from disconnecting a pair that was never connected.
            componentConnection_ = nullptr;
            controllerConnection_ = nullptr;
        }
    }
    syncControllerState();
    return "";
}

// Undoes the set-up backwards: the two halves stop knowing each other, the controller loses its
// handler, and only then are the objects terminated. The smart pointers release them after this
// body, so every call here still reaches a live object.
PluginInstance::~PluginInstance()
{
    if (componentConnection_ && controllerConnection_) {
        componentConnection_->disconnect(controllerConnection_);
        controllerConnection_->disconnect(componentConnection_);
    }
    if (controller_)
        controller_->setComponentHandler(nullptr);
    if (controllerInitialized_)
        controller_->terminate();
    if (componentInitialized_)
        component_->terminate();
}

Parsed<std::vector<uint8_t>> PluginInstance::saveState() const
{
    using Result = Parsed<std::vector<uint8_t>>;
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    const tresult saved = component_->getState(stream);
    if (saved != kResultOk)
        return Result::Failure("the component's getState failed (" + ResultText(saved) + ")");
    const auto* data = reinterpret_cast<const uint8_t*>(stream->getData());
    return Result::Success(std::vector<uint8_t>(data, data + stream->getSize()));
}

std::string PluginInstance::loadState(const std::vector<uint8_t>& bytes) const
{
    // Declared before the stream, which uses this memory without owning it, so the bytes outlive
    // the stream.
    std::vector<uint8_t> copy = bytes;  // the stream reads from memory it may not own for writing
    IPtr<MemoryStream> stream = owned(new MemoryStream(copy.data(), static_cast<TSize>(copy.size())));
    const tresult loaded = component_->setState(stream);
    if (loaded != kResultOk)
        return "the component refused the state (" + ResultText(loaded) + ")";
    syncControllerState();
    return "";
}

void PluginInstance::syncControllerState() const
{
    if (!controller_)
        return;
    // The controller is given what the component now holds, not the bytes that were loaded: a
    // component may take formats (a VST 2 bank) that only it reads.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    // A component that cannot give its state leaves the controller as it was; neither Create nor
    // loadState reports this as an error.
    if (component_->getState(stream) != kResultOk)
        return;
    // Writing left the stream's position at its end. Without the rewind the controller would start
    // reading there and find nothing.
    int64 position = 0;
    stream->seek(0, IBStream::kIBSeekSet, &position);
    controller_->setComponentState(stream);
}

}  // namespace HostTool
