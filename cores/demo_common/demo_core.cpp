/*
 * Answers the requests the demo cores share: parameters, state, incoming MIDI, activation and the
 * editor. Host changes, panel edits and loaded states all end in parameters_, and a host change or
 * a load then asks the panel to refresh. MIDI words gather in midi_ ahead of a block, and process
 * sorts them, lets processBlock read them and drops them. The panel pointer changes only in
 * replacePanel, under panelMutex_.
 */
#include "demo_core.h"

#include "qvcore/editor_records.h"
#include "qvcore/kit/parameter_definition.h"
#include "state_codec.h"

using namespace qvcore;

namespace {

constexpr int32_t kFormatMono = 0;
constexpr int32_t kFormatStereo = 1;

}  // namespace

int32_t MainChannelCount(int32_t channelFormat)
{
    switch (channelFormat) {
    case kFormatMono: return 1;
    case kFormatStereo: return 2;
    default: return 0;
    }
}

DemoCore::DemoCore(const DemoCoreIdentity& identity, ParameterSet parameters, const OpenInstanceRecord& open)
    : CoreInstance(open), identity_(identity), parameters_(std::move(parameters))
{
}

// The panel refers to parameters_ and calls back into this object, so it is closed while both are
// still whole.
DemoCore::~DemoCore() { replacePanel(nullptr); }

void DemoCore::describeParameter(int32_t index, ParameterDescription& out) const
{
    // An index out of range leaves the description as it came.
    if (parameters_.contains(index))
        DescribeParameter(parameters_.definition(index), out);
}

bool DemoCore::parameterValue(int32_t index, float& plain) const
{
    if (!parameters_.contains(index))
        return false;
    plain = parameters_.value(index);
    return true;
}

bool DemoCore::setParameterValue(int32_t index, float plain)
{
    if (!parameters_.contains(index))
        return false;
    parameters_.setValue(index, plain);
    // Asked for after the value is stored, so that the refresh reads the new one.
    showValuesInPanel();
    return true;
}

void DemoCore::setActive(bool active)
{
    if (active)
        prepare();
    // Cleared on both switches, so that events gathered before a stop do not sound after the next
    // start.
    midi_.clear();
}

void DemoCore::hostMidiEvents(const HostMidiEventsRecord& events)
{
    for (int32_t i = 0; i < events.count; ++i)
        midi_.add(events.words[i], static_cast<int32_t>(events.offsets[i]));
}

int32_t DemoCore::process(const ProcessRecord& block)
{
    midi_.sortByOffset();
    // A block without frames or channels still drops its events below, so that they do not sound
    // late in the next one.
    if (block.frameCount > 0 && block.channels != nullptr)
        processBlock(block);
    midi_.clear();
    return 0;
}

void DemoCore::showValuesInPanel()
{
    // When the lock is taken the refresh is skipped, not queued; the value itself is already in
    // parameters_.
    std::unique_lock<std::mutex> guard(panelMutex_, std::try_to_lock);
    if (guard.owns_lock() && panel_)
        panel_->showValuesLater();
}

void DemoCore::editFromPanel(ParameterGesture gesture, int32_t index, float plain)
{
    // Begin and End only mark the gesture. The hook is sent the value read back from the set, not
    // the one the panel passed.
    if (gesture == ParameterGesture::Change)
        parameters_.setValue(index, plain);
    hook().sendGesture(gesture, index, parameters_.value(index));
}

bool DemoCore::saveState(std::vector<uint8_t>& payload) const
{
    payload = EncodeState(identity_.stateMagic, parameters_);
    return true;
}

bool DemoCore::loadState(const uint8_t* payload, size_t size, int32_t)
{
    // A refused state returns false without refreshing the panel.
    if (!DecodeState(identity_.stateMagic, payload, size, parameters_))
        return false;
    showValuesInPanel();
    return true;
}

bool DemoCore::loadRawState(const uint8_t* bytes, size_t size)
{
    if (!DecodeRawState(identity_.stateMagic, identity_.stateLayoutId, identity_.stateLayoutVersion, bytes, size,
                        parameters_))
        return false;
    showValuesInPanel();
    return true;
}

void DemoCore::editorRequest(EditorRequestRecord& record)
{
    // Making and destroying windows sends messages that the hook's window hands back to the core
    // as requests on this same thread, so the lock guards only the pointer, never window work.
    switch (static_cast<EditorRequestKind>(record.kind)) {
    case EditorRequestKind::Open:
        // The old panel goes before the new one is built. With a null child window, or when Open
        // returns null, the core is left without a panel.
        replacePanel(nullptr);
        if (record.childWindow != nullptr)
            replacePanel(ParameterPanel::Open(record.childWindow, identity_.title, parameters_,
                                              [this](ParameterGesture gesture, int32_t index, float plain) {
                                                  // Capturing this holds because the destructor closes
                                                  // the panel before the core is gone.
                                                  editFromPanel(gesture, index, plain);
                                              }));
        break;
    case EditorRequestKind::SizeChanged: {
        std::lock_guard<std::mutex> guard(panelMutex_);
        record.coreWindow = panel_ ? panel_->window() : nullptr;
        break;
    }
    case EditorRequestKind::Close:
        replacePanel(nullptr);
        break;
    default:
        break;  // the panel has a fixed size and handles its own window messages
    }
}

void DemoCore::replacePanel(std::unique_ptr<ParameterPanel> panel)
{
    {
        std::lock_guard<std::mutex> guard(panelMutex_);
        // After the swap the parameter holds the old panel, which can then be destroyed once the
        // lock is released.
        panel_.swap(panel);
    }
    panel.reset();  // the old panel's windows go outside the lock
}
