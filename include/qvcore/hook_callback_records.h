#pragma once
// Records of the requests the core sends to PluginHookCallback.
#include <cstddef>
#include <cstdint>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

enum class ParameterGesture : int32_t { Begin = 0, Change = 1, End = 2 };

// Record of HookOpcode::ParameterGesture.
struct ParameterGestureRecord {
    int32_t gesture;  // a ParameterGesture
    int32_t index;    // the core's parameter index
    float value;      // plain value, for Change
};
static_assert(offsetof(ParameterGestureRecord, gesture) == 0);
static_assert(offsetof(ParameterGestureRecord, index) == 4);
static_assert(offsetof(ParameterGestureRecord, value) == 8);
static_assert(sizeof(ParameterGestureRecord) == 12);
static_assert(kIsPlainRecord<ParameterGestureRecord>);

// The arg of HookOpcode::CoreChanged that announces a new latency.
inline constexpr uint32_t kCoreChangedLatency = 1;

// Record of HookOpcode::CoreChanged.
struct CoreChangedRecord {
    int32_t value;
};
static_assert(offsetof(CoreChangedRecord, value) == 0);
static_assert(sizeof(CoreChangedRecord) == 4);
static_assert(kIsPlainRecord<CoreChangedRecord>);

// Record of HookOpcode::Opcode10.
struct HookOpcode10Record {
    uint8_t answer;  // out
};
static_assert(offsetof(HookOpcode10Record, answer) == 0);
static_assert(sizeof(HookOpcode10Record) == 1);
static_assert(kIsPlainRecord<HookOpcode10Record>);

// Record of HookOpcode::ResizeEditor.
struct EditorSizeRecord {
    int32_t width;  // unscaled editor size
    int32_t height;
};
static_assert(offsetof(EditorSizeRecord, width) == 0);
static_assert(offsetof(EditorSizeRecord, height) == 4);
static_assert(sizeof(EditorSizeRecord) == 8);
static_assert(kIsPlainRecord<EditorSizeRecord>);

// Record of HookOpcode::GetHostInfo, all out. name points into the hook instance.
struct HostInfoRecord {
    int32_t nameLength;
    uint8_t pad0[4];
    const char* name;  // UTF-8, nameLength bytes
    int32_t zero;
    uint8_t offersExtension;  // 1 when the host offers the component's extension interface
    uint8_t pad1[3];
};
static_assert(offsetof(HostInfoRecord, nameLength) == 0);
static_assert(offsetof(HostInfoRecord, pad0) == 4);
static_assert(offsetof(HostInfoRecord, name) == 8);
static_assert(offsetof(HostInfoRecord, zero) == 16);
static_assert(offsetof(HostInfoRecord, offersExtension) == 20);
static_assert(offsetof(HostInfoRecord, pad1) == 21);
static_assert(sizeof(HostInfoRecord) == 24);
static_assert(kIsPlainRecord<HostInfoRecord>);

// Record of HookOpcode::GetChannelName, all out. bytes points into the hook instance.
struct ChannelNameRecord {
    int32_t known;   // 1 when a channel name is known, else 0 (and nothing else is written)
    int32_t length;  // in bytes
    const char* bytes;
};
static_assert(offsetof(ChannelNameRecord, known) == 0);
static_assert(offsetof(ChannelNameRecord, length) == 4);
static_assert(offsetof(ChannelNameRecord, bytes) == 8);
static_assert(sizeof(ChannelNameRecord) == 16);
static_assert(kIsPlainRecord<ChannelNameRecord>);

// Record of HookOpcode::Opcode14, all out.
struct HookOpcode14Record {
    uint64_t value;
    uint8_t present;  // nonzero when value is present
    uint8_t pad[7];
};
static_assert(offsetof(HookOpcode14Record, value) == 0);
static_assert(offsetof(HookOpcode14Record, present) == 8);
static_assert(offsetof(HookOpcode14Record, pad) == 9);
static_assert(sizeof(HookOpcode14Record) == 16);
static_assert(kIsPlainRecord<HookOpcode14Record>);

// The part the hook knows of the core's record of HookOpcode::Opcode15.
struct HookOpcode15Record {
    uint8_t coreBytes[156];
    uint32_t answer;  // out
};
static_assert(offsetof(HookOpcode15Record, coreBytes) == 0);
static_assert(offsetof(HookOpcode15Record, answer) == 156);
static_assert(sizeof(HookOpcode15Record) == 160);
static_assert(kIsPlainRecord<HookOpcode15Record>);

// The fixed part of the record of HookOpcode::Opcode16; the core's further bytes start at rest
// and are handed on as a pointer.
struct HookOpcode16Record {
    int32_t first;
    int32_t second;
    int32_t third;
    uint8_t pad[4];
    int64_t value;
    int32_t answer;  // out: 1 or 0
    uint8_t rest[4];
};
static_assert(offsetof(HookOpcode16Record, first) == 0);
static_assert(offsetof(HookOpcode16Record, second) == 4);
static_assert(offsetof(HookOpcode16Record, third) == 8);
static_assert(offsetof(HookOpcode16Record, pad) == 12);
static_assert(offsetof(HookOpcode16Record, value) == 16);
static_assert(offsetof(HookOpcode16Record, answer) == 24);
static_assert(offsetof(HookOpcode16Record, rest) == 28);
static_assert(sizeof(HookOpcode16Record) == 32);
static_assert(kIsPlainRecord<HookOpcode16Record>);

// Record of HookOpcode::Opcode17, all out.
struct HookOpcode17Record {
    int32_t flag;  // boolean
    int32_t first;
    int32_t second;
};
static_assert(offsetof(HookOpcode17Record, flag) == 0);
static_assert(offsetof(HookOpcode17Record, first) == 4);
static_assert(offsetof(HookOpcode17Record, second) == 8);
static_assert(sizeof(HookOpcode17Record) == 12);
static_assert(kIsPlainRecord<HookOpcode17Record>);

// Record of HookOpcode::GetOpenDuration and HookOpcode::GetEditorOpenDuration.
struct DurationRecord {
    float seconds;  // out
};
static_assert(offsetof(DurationRecord, seconds) == 0);
static_assert(sizeof(DurationRecord) == 4);
static_assert(kIsPlainRecord<DurationRecord>);

// Record of HookOpcode::Opcode21.
struct HookOpcode21Record {
    int32_t requestCode;
    int32_t number;
    int64_t value;
};
static_assert(offsetof(HookOpcode21Record, requestCode) == 0);
static_assert(offsetof(HookOpcode21Record, number) == 4);
static_assert(offsetof(HookOpcode21Record, value) == 8);
static_assert(sizeof(HookOpcode21Record) == 16);
static_assert(kIsPlainRecord<HookOpcode21Record>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::ParameterGesture;
using qvcore::ParameterGestureRecord;
using qvcore::CoreChangedRecord;
using qvcore::HookOpcode10Record;
using qvcore::EditorSizeRecord;
using qvcore::HostInfoRecord;
using qvcore::ChannelNameRecord;
using qvcore::HookOpcode14Record;
using qvcore::HookOpcode15Record;
using qvcore::HookOpcode16Record;
using qvcore::HookOpcode17Record;
using qvcore::DurationRecord;
using qvcore::HookOpcode21Record;
using qvcore::kCoreChangedLatency;
#endif
