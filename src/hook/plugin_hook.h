#pragma once
// One plug-in instance's link to the core: the shared core handle, the core instance, the
// instance lock and the little state the core reads back through callbacks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hook/block_midi.h"
#include "hook/call_core.h"
#include "qvcore/core_callback.h"
#include "hook/host_midi_event.h"
#include "hook/instance_lock.h"
#include "hook/lock_free_queue.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/process_records.h"

class HmoduleWithLoadedCore;
struct CoreLink;

// What the last instance told its core, for the next instance to start with.
std::atomic<float>& LastSampleRate();
std::atomic<int32_t>& LastChannelFormat();

struct AuxiliaryBus {
    std::string name;
    int32_t channelFormat = 0;
};

// Where a call to process lies in the host's block: a block longer than the module's own buffers
// goes to the core in slices, each with the MIDI of its frames.
struct BlockSlice {
    uint32_t firstFrame = 0;
    bool last = true;  // the last slice also takes the events at or past the block's end
};

class PluginHook {
public:
    // Without a core or a valid description the instance opens nothing and every core request
    // answers failure (the user has been told already).
    PluginHook(float sampleRate, int32_t channelFormat, bool scanning);
    PluginHook(const PluginHook&) = delete;
    PluginHook& operator=(const PluginHook&) = delete;

    // The order of these operations is the order of the component's overrides.
    virtual int32_t editorRequest(qvcore::EditorRequestRecord& record);
    virtual int32_t keyEvent(qvcore::KeyEventRecord& record);
    virtual int32_t wheelEvent(qvcore::WheelEventRecord& record);
    virtual ~PluginHook();
    virtual bool onHookOpcode20();
    virtual void log(const char* text, size_t length);
    virtual int32_t onHookOpcode21(uint32_t arg, int32_t code, int32_t number, int64_t value);
    virtual int32_t getIndexedValue(int32_t index);
    virtual std::string getIndexedText(int32_t index, int32_t value);
    virtual void getHostInfo(qvcore::HostInfoRecord& record);
    virtual void onHookOpcode14(qvcore::HookOpcode14Record& reply);
    virtual bool onHookOpcode15(void* record);
    virtual void parameterGesture(int32_t gesture, int32_t index, float value);
    virtual void coreChanged(uint32_t what, int32_t value);
    virtual void onHookOpcode3(uint32_t arg);
    virtual bool onHookOpcode10(uint8_t& out);
    virtual bool resizeEditor(int32_t width, int32_t height);
    virtual bool onHookOpcode16(int32_t first, int32_t second, int32_t third, int64_t value, void* rest);
    virtual void onHookOpcode17(bool& flag, int32_t& first, int32_t& second);
    virtual float openDuration() const;
    virtual float editorOpenDuration() const;

    // Every core request of the instance goes through here, with the instance lock let go.
    // Inline: the audio thread calls it for every parameter change and block.
    int32_t callCore(qvcore::CoreOpcode opcode, uint32_t arg, void* data)
    {
        return ::callCore(lock_, coreCallback_, coreInstance_, opcode, arg, data);
    }

    void setSampleRateAndFormat(uint32_t arg, float sampleRate, int32_t channelFormat);
    void activate();
    void deactivate();
    void setHostName(const std::string& name);
    void setChannelName(const std::optional<std::string>& name);
    // The answer to the core's channel name request, taken under the instance lock.
    void getChannelName(qvcore::ChannelNameRecord& record);

    // MIDI for the next block; safe from any thread, never blocks.
    void enqueueHostMidiEvent(const HostMIDIEventInfo& event);
    // Moves the MIDI queued from other threads into the block's MIDI, each offset brought inside
    // 0..lastOffset (the block's last frame); then the processing path adds its own events in
    // order with addProcessingMidi, every offset inside the block. Both only from inside the
    // component's process call (never two threads at once).
    void collectQueuedMidi(uint32_t lastOffset)
    {
        if (!hostMidiQueue_.seemsEmpty())  // inline: the queue is empty block after block
            takeQueuedMidi(lastOffset);
    }
    void addProcessingMidi(uint32_t word, uint32_t sampleOffset) { blockMidi_.push(word, sampleOffset); }
    // Room for up to `count` more events of the block, written by the caller, who then keeps the
    // first `written` with keepMidi. Nothing else may add MIDI in between.
    BlockMidi::Room makeMidiRoom(size_t count) { return blockMidi_.room(count); }
    void keepMidi(size_t written) { blockMidi_.commit(written); }
    // One block, or one slice of it: its MIDI (with whatever is still queued) in one HostMidiEvents
    // request, then the audio. extraOutputChannels holds two channel pointers per auxiliary output
    // (null: the core is given no extra outputs); auxChannels holds auxChannelCount channel pointers
    // (null when the host gave no auxiliary array). Returns the core's answer to the process
    // request. Allocates nothing once warmed up.
    int32_t process(int32_t frameCount, float** mainChannels, float** extraOutputChannels, float** auxChannels,
                    uint32_t auxChannelCount, const BlockSlice& slice = BlockSlice{});

    // The core's state behind the blob header naming its layout; empty when the core fails.
    std::optional<std::vector<uint8_t>> getPluginState();
    // The same into blob, reusing its memory; false when the core fails (blob then unspecified).
    bool getPluginState(std::vector<uint8_t>& blob);
    // Hands a blob back to the core: as its payload when the layout is current, whole otherwise.
    bool setPluginState(const uint8_t* blob, size_t size);

    // The flag sent with UI-side core requests: 1 when called on the recorded UI thread.
    uint32_t uiThreadFlag() const;
    // The same for a thread whose number the caller has at hand, as the process call has.
    uint32_t uiThreadFlag(int32_t thread) const
    {
        const int32_t ui = uiThread_.load();
        return ui != 0 && ui == thread ? 1 : 0;
    }
    void setUiThread(int32_t thread) { uiThread_.exchange(thread); }
    void setProcessingThread(int32_t thread)
    {
        if (processingThread_.load(std::memory_order_relaxed) != thread)  // the same thread block after block
            processingThread_.exchange(thread);
    }

    bool hasCore() const { return coreCallback_ != nullptr; }
    InstanceLock& instanceLock() { return lock_; }
    void* coreInstance() const { return coreInstance_; }
    float sampleRate() const { return sampleRate_; }
    int32_t channelFormat() const { return channelFormat_; }
    bool fixedChannelFormat() const { return fixedChannelFormat_ != 0; }
    bool monoAuxiliary() const { return monoAuxiliary_ != 0; }
    bool active() const { return active_ != 0; }
    const std::vector<std::string>& mediaList() const { return media_; }
    qvcore::TransportRecord& transport() { return *transport_; }
    // Null when the core gave no valid description.
    const qvcore::CoreDescription* description() const;

protected:
    uint8_t monoAuxiliary_ = 0;

    InstanceLock lock_;
    std::shared_ptr<const HmoduleWithLoadedCore> core_;
    std::string hostName_;  // under lock_
    std::atomic<int32_t> uiThread_{0};
    std::atomic<int32_t> processingThread_{0};
    BlockMidi blockMidi_;  // the block's MIDI, sent and emptied by process
    int32_t formatCode_ = static_cast<int32_t>(qvcore::PluginFormat::Vst3);
    void* coreInstance_ = nullptr;
    float sampleRate_;
    uint8_t fixedChannelFormat_ = 0;
    int32_t channelFormat_;
    std::vector<AuxiliaryBus> auxiliaryInputs_;
    std::vector<AuxiliaryBus> auxiliaryOutputs_;
    uint8_t active_ = 0;
    std::unique_ptr<qvcore::TransportRecord> transport_;
    // The block's record, zero from construction on; the bus counts never change, so every block
    // rewrites the same entries and the others stay zero without a clear of the whole record.
    qvcore::ProcessRecord processRecord_{};
    LockFreeQueue<HostMIDIEventInfo> hostMidiQueue_;  // MIDI from threads other than the processing one
    std::optional<std::string> channelName_;  // under lock_
    std::vector<std::string> media_;
    double openDuration_ = 0.0;
    std::atomic<double> editorOpenDuration_{0.0};
    const qvcore::CachedCoreDescription* cachedDescription_ = nullptr;

private:
    void openCoreInstance(const CoreLink& link, bool scanning);
    void takeQueuedMidi(uint32_t lastOffset);
    void sendBlockMidi(const BlockSlice& slice, int32_t frameCount);
    void log(std::string_view line) { log(line.data(), line.size()); }

    // Null when the instance has no usable core: then nothing is ever sent.
    qvcore::CoreCallbackFn coreCallback_ = nullptr;
};
