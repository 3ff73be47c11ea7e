#pragma once
// What both demo cores share: the requests every core answers the same way (parameters, state,
// editor, activation), with the audio left to each core.
#include <cstdint>
#include <memory>
#include <mutex>

#include "qvcore/core_opcodes.h"
#include "qvcore/instance_records.h"
#include "qvcore/process_records.h"
#include "hook_link.h"
#include "midi_events.h"
#include "parameter_panel.h"
#include "parameter_set.h"

struct EditorRequestRecord;
struct StateTransferRecord;
struct RawStateRecord;

// Number of main channels of a channel format code the demo cores offer (mono, stereo); 0 for
// any other code, which the cores leave untouched.
int32_t MainChannelCount(int32_t channelFormat);

struct DemoCoreIdentity {
    const char* title;        // shown at the top of the editor
    uint32_t stateMagic;      // first word of the saved state
    uint32_t stateLayoutId;   // the description's layout identifier, for raw states with the hook's header
};

class DemoCore {
public:
    DemoCore(const DemoCoreIdentity& identity, ParameterSet parameters, const OpenInstanceRecord& open);
    virtual ~DemoCore();
    DemoCore(const DemoCore&) = delete;
    DemoCore& operator=(const DemoCore&) = delete;

    int32_t handle(CoreOpcode opcode, uint32_t arg, void* data);

    ParameterSet& parameters() { return parameters_; }
    const ParameterSet& parameters() const { return parameters_; }

protected:
    // The audio of one block, with the block's MIDI (sorted by offset) in midi().
    virtual void process(const ProcessRecord& block) = 0;
    // Sample rate or channel format changed, or processing starts: drop any running sound.
    virtual void prepare() = 0;
    virtual int32_t tailSamples() const { return 0; }

    float sampleRate() const { return sampleRate_; }
    int32_t channelFormat() const { return channelFormat_; }
    const MidiEventBuffer& midi() const { return midi_; }

private:
    void setParameterFromHost(int32_t index, float plain);
    void showValuesInPanel();
    void editFromPanel(ParameterGesture gesture, int32_t index, float plain);
    void transferState(StateTransferRecord& record);
    void loadRawState(RawStateRecord& record);
    void editorRequest(EditorRequestRecord& record);
    // Installs panel and destroys the one it replaces, outside the panel lock.
    void replacePanel(std::unique_ptr<ParameterPanel> panel);

    DemoCoreIdentity identity_;
    ParameterSet parameters_;
    HookLink hook_;
    float sampleRate_;
    int32_t channelFormat_;
    MidiEventBuffer midi_;
    // Opened and closed on the UI thread; parameter changes from the host's other threads only
    // try the lock, so that they never wait for a window being built.
    std::mutex panelMutex_;
    std::unique_ptr<ParameterPanel> panel_;
};
