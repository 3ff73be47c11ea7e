/*
 * Two switches map each core and hook opcode to the sizeof of its record struct, and two loops
 * over the same switches find the largest of them at compile time. A size covers the struct alone,
 * so a copy made with it is shallow: the pointers in a ProcessRecord or a RawStateRecord still
 * refer to the sender's buffers. An opcode with a new record needs its case here, or it counts as
 * carrying none.
 */
#pragma once
// Size of the record each opcode carries (0: none); for records the core extends, their fixed
// part. Lets a core or a journal copy a record without knowing its type.
#include <cstddef>
#include <cstdint>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/extension_records.h"
#include "qvcore/global_names_switch.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"

namespace qvcore {

constexpr size_t coreRecordSize(CoreOpcode opcode)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out an opcode missing here.
    switch (opcode) {
    case CoreOpcode::Describe: return sizeof(DescribeRequest);
    case CoreOpcode::OpenInstance: return sizeof(OpenInstanceRecord);
    case CoreOpcode::GetParameterCount: return sizeof(ParameterCountRecord);
    case CoreOpcode::GetParameterDescriptions: return sizeof(ParameterDescriptionsRecord);
    // Reading and writing a value share one record, so both labels give the same size.
    case CoreOpcode::GetParameterValue:
    case CoreOpcode::SetParameterValue: return sizeof(ParameterValueRecord);
    case CoreOpcode::SetSampleRateAndFormat: return sizeof(SampleRateAndFormatRecord);
    case CoreOpcode::GetLatency:
    case CoreOpcode::GetTailLength: return sizeof(SampleCountRecord);
    case CoreOpcode::SetActive: return sizeof(ActiveRecord);
    // 360 bytes, the size process_records.h asserts; the channel arrays and the transport it
    // points to are not counted.
    case CoreOpcode::Process: return sizeof(ProcessRecord);
    case CoreOpcode::HostMidiEvents: return sizeof(HostMidiEventsRecord);
    case CoreOpcode::EditorRequest: return sizeof(EditorRequestRecord);
    case CoreOpcode::KeyEvent: return sizeof(KeyEventRecord);
    case CoreOpcode::WheelEvent: return sizeof(WheelEventRecord);
    case CoreOpcode::StateTransfer: return sizeof(StateTransferRecord);
    // 16 bytes however long the state is, since the record holds only a pointer to it and its
    // length.
    case CoreOpcode::LoadRawState: return sizeof(RawStateRecord);
    case CoreOpcode::GetIndexedValue: return sizeof(IndexedValueRecord);
    case CoreOpcode::GetIndexedText: return sizeof(IndexedTextRecord);
    case CoreOpcode::BindDocumentController: return sizeof(BindingRecord);
    case CoreOpcode::DebugTransportData: return sizeof(DebugTransportDataRecord);
    case CoreOpcode::DebugTransportBuffer: return sizeof(DebugTransportBufferRecord);
    case CoreOpcode::PresetRequest: return sizeof(PresetRequestRecord);
    case CoreOpcode::Initialize:
    case CoreOpcode::Terminate:
    case CoreOpcode::CloseInstance:
    case CoreOpcode::ChannelNameChanged: break;
    }
    // Reached by the opcodes without a record and by numbers that match no enumerator, so 0 does
    // not tell the two apart.
    return 0;
}

// Hook opcodes are numbered separately from core opcodes, so a number must go to the function of
// its own direction.
constexpr size_t hookRecordSize(HookOpcode opcode)
{
    switch (opcode) {
    case HookOpcode::ParameterGesture: return sizeof(ParameterGestureRecord);
    case HookOpcode::CoreChanged: return sizeof(CoreChangedRecord);
    case HookOpcode::Opcode10: return sizeof(HookOpcode10Record);
    case HookOpcode::ResizeEditor: return sizeof(EditorSizeRecord);
    case HookOpcode::GetHostInfo: return sizeof(HostInfoRecord);
    case HookOpcode::GetChannelName: return sizeof(ChannelNameRecord);
    case HookOpcode::Opcode14: return sizeof(HookOpcode14Record);
    case HookOpcode::Opcode15: return sizeof(HookOpcode15Record);
    case HookOpcode::Opcode16: return sizeof(HookOpcode16Record);
    case HookOpcode::Opcode17: return sizeof(HookOpcode17Record);
    case HookOpcode::GetOpenDuration:
    case HookOpcode::GetEditorOpenDuration: return sizeof(DurationRecord);
    case HookOpcode::Opcode21: return sizeof(HookOpcode21Record);
    case HookOpcode::Opcode0:
    case HookOpcode::Opcode3:
    case HookOpcode::Opcode4:
    case HookOpcode::Opcode5:
    case HookOpcode::Opcode20: break;  // no record, or one that is never read
    }
    return 0;
}

// Takes the maximum over both directions, so one buffer of this size can hold the fixed record of
// any opcode the loops visit.
constexpr size_t largestRecordSize()
{
    size_t largest = 0;
    // Gaps in the numbering are harmless, as they yield 0. An opcode numbered above PresetRequest
    // would be left out, so the bound has to move with the last core opcode.
    for (int32_t opcode = 0; opcode <= static_cast<int32_t>(CoreOpcode::PresetRequest); ++opcode) {
        const size_t size = coreRecordSize(static_cast<CoreOpcode>(opcode));
        largest = size > largest ? size : largest;
    }
    // The maximum carries over from the first loop; kHighestHookOpcode must likewise cover each
    // hook opcode that has a record.
    for (int32_t opcode = 0; opcode <= kHighestHookOpcode; ++opcode) {
        const size_t size = hookRecordSize(static_cast<HookOpcode>(opcode));
        largest = size > largest ? size : largest;
    }
    return largest;
}

// Being constexpr, it is worked out by the compiler and can serve as an array size.
inline constexpr size_t kLargestRecordSize = largestRecordSize();

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::kLargestRecordSize;
using qvcore::coreRecordSize;
using qvcore::hookRecordSize;
using qvcore::largestRecordSize;
#endif
