#pragma once
// What both demo cores share: the requests every core answers the same way (parameters, state,
// editor, activation), with the audio left to each core.
#include <cstdint>
#include <memory>
#include <mutex>

#include "qvcore/instance_records.h"
#include "qvcore/kit/core_instance.h"
#include "qvcore/process_records.h"
#include "midi_events.h"
#include "parameter_panel.h"
#include "parameter_set.h"

// Number of main channels of a channel format code the demo cores offer (mono, stereo); 0 for
// any other code, which the cores leave untouched.
int32_t MainChannelCount(int32_t channelFormat);

struct DemoCoreIdentity {
    const char* title;        // shown at the top of the editor
    uint32_t stateMagic;      // first word of the saved state
    uint32_t stateLayoutId;   // the description's layout identifier, for raw states with the hook's header
    uint32_t stateLayoutVersion;  // and its version: a state of a newer one is refused
};

class DemoCore : public qvcore::CoreInstance {
public:
    DemoCore(const DemoCoreIdentity& identity, ParameterSet parameters, const qvcore::OpenInstanceRecord& open);
    ~DemoCore() override;

    ParameterSet& parameters() { return parameters_; }
    const ParameterSet& parameters() const { return parameters_; }

protected:
    // The audio of one block, with the block's MIDI (sorted by offset) in midi().
    virtual void processBlock(const qvcore::ProcessRecord& block) = 0;
    // Sample rate or channel format changed, or processing starts: drop any running sound.
    virtual void prepare() = 0;

    const MidiEventBuffer& midi() const { return midi_; }

private:
    int32_t parameterCount() const override { return parameters_.count(); }
    void describeParameter(int32_t index, qvcore::ParameterDescription& out) const override;
    bool parameterValue(int32_t index, float& plain) const override;
    bool setParameterValue(int32_t index, float plain) override;
    void sampleRateOrFormatChanged() override { prepare(); }
    void setActive(bool active) override;
    void hostMidiEvents(const qvcore::HostMidiEventsRecord& events) override;
    int32_t process(const qvcore::ProcessRecord& block) override;
    bool saveState(std::vector<uint8_t>& payload) const override;
    bool loadState(const uint8_t* payload, size_t size, int32_t layoutVersion) override;
    bool loadRawState(const uint8_t* bytes, size_t size) override;
    void editorRequest(qvcore::EditorRequestRecord& request) override;

    void showValuesInPanel();
    void editFromPanel(qvcore::ParameterGesture gesture, int32_t index, float plain);
    // Installs panel and destroys the one it replaces, outside the panel lock.
    void replacePanel(std::unique_ptr<ParameterPanel> panel);

    DemoCoreIdentity identity_;
    ParameterSet parameters_;
    MidiEventBuffer midi_;
    // Opened and closed on the UI thread; parameter changes from the host's other threads only
    // try the lock, so that they never wait for a window being built.
    std::mutex panelMutex_;
    std::unique_ptr<ParameterPanel> panel_;
};
