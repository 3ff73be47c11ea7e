/*
 * Hands a block's MIDI messages to a plug-in in the two forms it accepts. route turns notes and
 * polyphonic pressure into events, and controllers, channel pressure and pitch bend into parameter
 * changes, each at its sample offset within the block. For the latter it asks mappedParameter,
 * which puts the question to the plug-in's IMidiMapping once per channel and controller and
 * remembers the answer.
 */
#include "midi_router.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace HostTool {

using namespace Steinberg;

// mapping_ is also null when the controller does not implement IMidiMapping. warn is called
// without a check, so it must hold a function.
MidiRouter::MidiRouter(Vst::IEditController* controller, Warning warn)
    : mapping_(controller ? FUnknownPtr<Vst::IMidiMapping>(controller) : nullptr), warn_(std::move(warn))
{
}

std::optional<Vst::ParamID> MidiRouter::mappedParameter(int channel, Vst::CtrlNumber controller)
{
    // A missing assignment is stored too, as an empty optional. That keeps the warning to one per
    // channel and controller, however many messages follow.
    const auto key = std::make_pair(channel, controller);
    if (const auto known = mapped_.find(key); known != mapped_.end())
        return known->second;
    std::optional<Vst::ParamID> parameter;
    Vst::ParamID id = 0;
    // Asks for event bus 0, the same bus that route puts into its events. The warning counts
    // channels from 1, the code from 0.
    if (mapping_ && mapping_->getMidiControllerAssignment(0, static_cast<int16>(channel), controller, id) == kResultOk)
        parameter = id;
    else
        warn_("MIDI controller " + std::to_string(controller) + " on channel " + std::to_string(channel + 1) +
              " is mapped to no parameter of the plug-in; ignored");
    mapped_[key] = parameter;
    return parameter;
}

void MidiRouter::route(const std::vector<ScheduledMessage>& messages, int64_t blockStart, HostEventList& events,
                       HostParameterChanges& changes)
{
    for (const ScheduledMessage& scheduled : messages) {
        const MidiMessage& message = scheduled.message;
        // Sample 1030 in a block starting at 1024 gets offset 6. Messages must not lie before
        // blockStart, or the offset turns negative.
        const auto offset = static_cast<int32>(scheduled.sample - blockStart);
        Vst::Event event{};
        event.busIndex = 0;
        event.sampleOffset = offset;
        event.flags = Vst::Event::kIsLive;
        const auto channel = static_cast<int16>(message.channel());
        // A note-on with velocity 0 is a note-off by MIDI convention, so this test has to come
        // before the note-on branch.
        const bool noteOff = message.kind() == 0x80 || (message.kind() == 0x90 && message.data2 == 0);
        if (noteOff) {
            event.type = Vst::Event::kNoteOffEvent;
            // The note ID -1 says that none is given, which leaves channel and pitch to match a
            // note-off with its note-on.
            event.noteOff = {channel, static_cast<int16>(message.data1), message.data2 / 127.0f, -1, 0.0f};
            events.addEvent(event);
        } else if (message.kind() == 0x90) {
            event.type = Vst::Event::kNoteOnEvent;
            event.noteOn = {channel, static_cast<int16>(message.data1), 0.0f, message.data2 / 127.0f, 0, -1};
            events.addEvent(event);
        } else if (message.kind() == 0xA0) {
            event.type = Vst::Event::kPolyPressureEvent;
            event.polyPressure = {channel, static_cast<int16>(message.data1), message.data2 / 127.0f, -1};
            events.addEvent(event);
        } else if (message.kind() == 0xB0 || message.kind() == 0xD0 || message.kind() == 0xE0) {
            Vst::CtrlNumber controller = message.data1;
            double value = message.data2 / 127.0;
            if (message.kind() == 0xD0) {
                controller = Vst::kAfterTouch;
                value = message.data1 / 127.0;
            } else if (message.kind() == 0xE0) {
                controller = Vst::kPitchBend;
                // Data byte 1 holds the low seven bits. The centre, 0 and 64, gives 8192 / 16383,
                // just above 0.5; 127 and 127 give exactly 1.
                value = (message.data1 | (message.data2 << 7)) / 16383.0;
            }
            if (const std::optional<Vst::ParamID> parameter = mappedParameter(message.channel(), controller))
                changes.addChange(*parameter, offset, value);
        }
        // Program changes have no general VST 3 form for input; they are left out.
    }
}

}  // namespace HostTool
