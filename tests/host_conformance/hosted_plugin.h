#pragma once
// A product as a host outside this project meets it: the module primed for a core and loaded
// with LoadLibraryW, its factory asked for the component and the controller, both set up the way
// the SDK's plug-in provider (validator) and JUCE's loader (pluginval) set them up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module_host/primed_module.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "qvcore/core_description.h"
#include "test_core_client.h"
#include <gtest/gtest.h>

namespace Conformance {

// A product of the tree: the test core with a description, or one of the real cores.
struct Product {
    std::string name;                       // names the primed module file too
    std::string coreFile;                   // beside the test program
    std::string hookConfig;
    std::optional<qvcore::CoreDescription> description;  // the test core's; none for a real core

    bool isInstrument() const { return description && description->isInstrument(); }
};

class LoadedProduct {
public:
    // The test core, when the product uses it, is given the description before the module is
    // loaded; core.journal() then shows what the module told it.
    LoadedProduct(const Product& product, const TestCoreClient& core);
    ~LoadedProduct();
    LoadedProduct(const LoadedProduct&) = delete;
    LoadedProduct& operator=(const LoadedProduct&) = delete;

    bool loaded() const { return factory_ != nullptr; }
    const std::string& error() const { return error_; }
    Steinberg::IPluginFactory& factory() const { return *factory_; }
    HMODULE module() const { return module_->handle(); }
    const Product& product() const { return product_; }
    const TestCoreClient& core() const { return core_; }
    // The class of a category; false when the factory lists none.
    bool findClass(const char* category, Steinberg::PClassInfo& info) const;
    // The test core's requests that open an instance or set its format, in order: its journal is
    // read into this list and cleared, so that instances alive together each find their own.
    const std::vector<TestCoreCall>& formatRequests() const;

private:
    Product product_;
    const TestCoreClient& core_;
    std::unique_ptr<PrimedModule> module_;
    mutable std::vector<TestCoreCall> formatRequests_;
    Steinberg::IPluginFactory* factory_ = nullptr;
    std::string error_;
};

// What a host reads of one audio bus.
struct BusState {
    int32_t channels = 0;
    Steinberg::Vst::SpeakerArrangement arrangement = 0;
    std::u16string name;
    int32_t busType = 0;
    uint32_t flags = 0;
    bool operator==(const BusState& other) const
    {
        return channels == other.channels && arrangement == other.arrangement && name == other.name &&
               busType == other.busType && flags == other.flags;
    }
};
std::string Describe(const std::vector<BusState>& buses);

class HostedPlugin {
public:
    // Component created and initialised; with a controller class, the controller too, then the
    // two connected (unless connect is false) and the controller given the component's state.
    HostedPlugin(const LoadedProduct& product, Steinberg::FUnknown* hostContext, bool connect = true);
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    bool ready() const { return processor != nullptr; }
    void connect();
    void disconnect();

    std::vector<BusState> audioBuses(Steinberg::Vst::BusDirection direction) const;
    // Every audio bus's arrangement agrees with its channel count (as the validator checks it).
    ::testing::AssertionResult arrangementsAgreeWithBusInfo() const;
    // The channel format the core was last told for this instance (OpenInstance, then each
    // SetSampleRateAndFormat); none for a real core. Reads and clears the test core's journal.
    std::optional<int32_t> toldChannelFormat();
    // The told format is the one the layout table gives the main buses the component reports.
    ::testing::AssertionResult coreAgreesWithBuses();

    const LoadedProduct& product;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

private:
    void readJournal();

    bool connected_ = false;
    size_t formatRequestsRead_ = 0;
    void* coreInstance_ = nullptr;
    std::optional<int32_t> toldFormat_;
};

}  // namespace Conformance
