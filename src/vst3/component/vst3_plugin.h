#pragma once
// The audio module class: at once the hook instance and the VST 3 component and audio
// processor, with the NKS and ARA entry points some hosts look for.
#include <array>
#include <climits>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "hook/lock_free_queue.h"
#include "hook/plugin_hook.h"
#include "hook/process_record_builder.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "sdk/ara/ara_interfaces.h"
#include "sdk/nks/nks_interfaces.h"
#include "sdk/vst/audio_effect.h"
#include "util/mutex.h"
#include "util/once.h"
#include "vst3/component/channel_order.h"
#include "vst3/component/controller_event.h"
#include "vst3/component/core_parameter_paths.h"
#include "vst3/component/edit_controller_link.h"
#include "vst3/component/host_kind.h"
#include "vst3/component/parameter_table.h"

class VST3Plugin : public PluginHook,
                   public Steinberg::Vst::AudioEffect,
                   public nks::INKS1Plugin,
                   public ARA::IPlugInEntryPoint,
                   public ARA::IPlugInEntryPoint2 {
public:
    VST3Plugin();
    ~VST3Plugin() override;

    // Creation function of the audio module class; the context is not used.
    static Steinberg::FUnknown* createInstance(void* context);

    // ---- setup, buses and the connection with the controller (vst3_plugin.cpp)
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;
    // The controller was terminated: lets go of it if it is the one held.
    void forgetController(const EditControllerLink* controller);

    // ---- processing (vst3_plugin_process.cpp)
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;

    // ---- state (vst3_plugin_state.cpp)
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;

    // ---- NKS and ARA (vst3_plugin_extensions.cpp)
    Steinberg::int32 PLUGIN_API nksRequest(Steinberg::int32 code, Steinberg::uint64 size, void* data) SMTG_OVERRIDE;
    const void* PLUGIN_API getFactory() SMTG_OVERRIDE;
    const void* PLUGIN_API bindToDocumentController(ARA::ARADocumentControllerRef documentController) SMTG_OVERRIDE;
    const void* PLUGIN_API bindToDocumentControllerWithRoles(ARA::ARADocumentControllerRef documentController,
                                                             ARA::ARAPlugInInstanceRoleFlags knownRoles,
                                                             ARA::ARAPlugInInstanceRoleFlags assignedRoles)
        SMTG_OVERRIDE;

    // ---- hook operations the component answers (vst3_plugin.cpp, routing in vst3_plugin_routing.cpp)
    int32_t onHookOpcode21(uint32_t arg, int32_t code, int32_t number, int64_t value) override;
    void getHostInfo(qvcore::HostInfoRecord& record) override;
    void parameterGesture(int32_t gesture, int32_t index, float value) override;
    void coreChanged(uint32_t what, int32_t value) override;
    bool onHookOpcode10(uint8_t& out) override;
    bool onHookOpcode16(int32_t first, int32_t second, int32_t third, int64_t value, void* rest) override;
    void onHookOpcode17(bool& flag, int32_t& first, int32_t& second) override;
    bool resizeEditor(int32_t width, int32_t height) override;

    // ---- what the controller and the view read
    const ParameterTable& parameters() const { return parameters_; }
    HostKind hostKind() const { return hostKind_; }
    const qvcore::CoreDescription& coreDescription() const { return description_; }
    bool isInstrument() const { return description_.isInstrument(); }
    bool takesMidi() const { return description_.isInstrument() || description_.effectTakesMidi(); }

    // ---- COM plumbing: every interface pointer acts on the one object
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return AudioEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE { return AudioEffect::release(); }

private:
    // vst3_plugin.cpp
    // The main buses (and an instrument's auxiliary outputs); the channel format they carry.
    std::optional<int32_t> addMainBuses(bool surroundAllowed);
    void addAuxiliaryInputs();
    void recognizeHost(Steinberg::FUnknown* context);
    bool busesHold(Steinberg::Vst::BusDirection direction, const Steinberg::Vst::SpeakerArrangement* arrangements,
                   Steinberg::int32 count, Steinberg::int32 firstChecked);
    // The stored controller with a reference; null before one announced itself.
    Steinberg::IPtr<EditControllerLink> controller();
    // Takes the stored controller out (only when it is `only`, if given), for the caller to let
    // go of after the lock.
    Steinberg::IPtr<EditControllerLink> takeController(const EditControllerLink* only);
    // The stored controller's component handler, with a reference; null when either is missing.
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler();

    // vst3_plugin_routing.cpp
    // Sample offsets first to last, both included: a whole block, or one slice of an over-long one.
    struct OffsetRange {
        Steinberg::int32 first;
        Steinberg::int32 last;
    };
    // Each queue's last point reaches the core, for the whole block or in the range; uiThread:
    // the flag of the thread that delivers the block.
    void applyParameterChanges(Steinberg::Vst::IParameterChanges& changes, uint32_t uiThread);
    void applyParameterChanges(Steinberg::Vst::IParameterChanges& changes, uint32_t uiThread,
                               const OffsetRange& range);
    void setParameterFromHost(Steinberg::Vst::ParamID id, double normalized, uint32_t uiThread);
    void queueControllerProxyChange(Steinberg::Vst::ParamID id, double normalized);
    // The list's count events (the host's answer to getEventCount) into the block's MIDI, at
    // offsets up to lastOffset, the block's last frame.
    void translateEvents(Steinberg::Vst::IEventList& events, Steinberg::int32 count, uint32_t lastOffset);
    // The controller events queued so far into the block's MIDI, at blockOffset.
    void drainControllerEvents(uint32_t blockOffset = 0)
    {
        if (!controllerEvents_.seemsEmpty())  // inline: the queue is empty block after block
            takeControllerEvents(blockOffset);
    }
    void takeControllerEvents(uint32_t blockOffset);

    // vst3_plugin_process.cpp
    void updateTransport(const Steinberg::Vst::ProcessContext& context);
    void advanceTransport(const qvcore::TransportRecord& blockStart, const Steinberg::Vst::ProcessContext& context,
                          size_t frames);
    void sizeOwnBuffers(Steinberg::int32 maxSamplesPerBlock);
    bool instrumentOutputsUsable(const Steinberg::Vst::ProcessData& data) const;
    bool effectBusesUsable(const Steinberg::Vst::ProcessData& data) const;
    void processSlice(Steinberg::Vst::ProcessData& data, size_t firstFrame, size_t frames, bool last);
    // An over-long block: slices of the component's own buffer length, each with the parameter
    // values, MIDI and position of its own frames.
    void processInSlices(Steinberg::Vst::ProcessData& data, size_t samples, uint32_t uiThread);
    void fillInstrumentOutputs(const Steinberg::Vst::ProcessData& data, size_t firstFrame, size_t frames);
    void fillEffectOutputs(const Steinberg::Vst::ProcessData& data, size_t firstFrame, size_t frames);
    float** sideChainForCore(const Steinberg::Vst::ProcessData& data, size_t firstFrame, size_t frames,
                             uint32_t& channelCount);
    // The reorder of the current layout for a block of channelSlots channel pointers; made again
    // only when the layout or the slot count changes.
    const ChannelReorder& channelReorder(size_t channelSlots);

    const qvcore::CoreDescription description_;  // the format-11 description, zero when there is none
    std::atomic<int32_t> latency_{0};
    Steinberg::IPtr<EditControllerLink> controller_;  // under the instance lock
    uint32_t auxInputCount_ = 0;  // side-chain buses: the description's, up to the process record's
    HostKind hostKind_ = HostKind::Other;
    ParameterTable parameters_;
    CoreParameterPaths coreParameters_;  // the process path's view of the core parameters
    bool restoringState_ = false;  // under the instance lock
    // One save of this instance at a time; getState takes no instance lock.
    Util::Mutex savingStateMutex_;
    std::atomic<bool> hostOffersExtension_{false};
    // The core's output slots of an instrument: the main pair, then a pair per auxiliary output.
    // An effect uses only the auxiliary pairs, all null.
    std::vector<float*> instrumentOutputs_;
    // Frames the component's own buffers hold; longer blocks go to the core in slices this long.
    size_t ownBlockLength_ = 0;
    // A spare channel per output pair, partner of a host bus of one channel.
    std::vector<float> monoPartners_;
    LockFreeQueue<ControllerEvent> controllerEvents_;
    std::shared_ptr<void> instanceMutex_;  // the named mutex; null when it could not be made
    bool araOffered_ = false;
    std::atomic<bool> araBound_{false};
    Util::OnceFlag coreInitialized_;

    // The side-chain as the core sees it: the host's pointers, or channels of the component's own
    // holding the mono mix (channel 0) or a copy of a channel the block's outputs overwrite.
    std::vector<float> sideChainOwn_;
    std::array<float*, kAuxiliaryInputChannels * qvcore::kMaxProcessBuses> sideChainChannels_{};
    // The main channels as the core gets them where they are not the host's array: reordered
    // for the core, or the host's pointers advanced to a slice after the first.
    std::array<float*, kMaxReorderedChannels> coreChannels_{};

    ChannelReorder channelReorder_{ChannelOrders{}};
    std::optional<int32_t> reorderedFormat_;  // the layout channelReorder_ was made for
    size_t reorderedSlots_ = 0;
};
