#pragma once
// Records of the requests the host-side extension interfaces pass to the core: ARA binding,
// the maker-specific debug transport and preset interfaces.
#include <cstddef>
#include <cstdint>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

// Record of CoreOpcode::BindDocumentController.
struct BindingRecord {
    void* extension;                 // out: the plug-in extension instance, null before the call
    const void* documentController;  // the host's document controller reference
    int32_t knownRoles;
    int32_t assignedRoles;
};
static_assert(offsetof(BindingRecord, extension) == 0);
static_assert(offsetof(BindingRecord, documentController) == 8);
static_assert(offsetof(BindingRecord, knownRoles) == 16);
static_assert(offsetof(BindingRecord, assignedRoles) == 20);
static_assert(sizeof(BindingRecord) == 24);
static_assert(kIsPlainRecord<BindingRecord>);

// Record of CoreOpcode::DebugTransportData.
struct DebugTransportDataRecord {
    const void* data;
    uint64_t size;
};
static_assert(offsetof(DebugTransportDataRecord, data) == 0);
static_assert(offsetof(DebugTransportDataRecord, size) == 8);
static_assert(sizeof(DebugTransportDataRecord) == 16);
static_assert(kIsPlainRecord<DebugTransportDataRecord>);

// Record of CoreOpcode::DebugTransportBuffer.
struct DebugTransportBufferRecord {
    void* buffer;  // null when size is 0
    int32_t size;
    uint8_t pad[4];
};
static_assert(offsetof(DebugTransportBufferRecord, buffer) == 0);
static_assert(offsetof(DebugTransportBufferRecord, size) == 8);
static_assert(offsetof(DebugTransportBufferRecord, pad) == 12);
static_assert(sizeof(DebugTransportBufferRecord) == 16);
static_assert(kIsPlainRecord<DebugTransportBufferRecord>);

// Record of CoreOpcode::PresetRequest.
struct PresetRequestRecord {
    int64_t value;
    int32_t number;
    uint8_t pad0[4];
    int32_t flag;  // 1 or 0
    uint8_t pad1[4];
};
static_assert(offsetof(PresetRequestRecord, value) == 0);
static_assert(offsetof(PresetRequestRecord, number) == 8);
static_assert(offsetof(PresetRequestRecord, pad0) == 12);
static_assert(offsetof(PresetRequestRecord, flag) == 16);
static_assert(offsetof(PresetRequestRecord, pad1) == 20);
static_assert(sizeof(PresetRequestRecord) == 24);
static_assert(kIsPlainRecord<PresetRequestRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::BindingRecord;
using qvcore::DebugTransportDataRecord;
using qvcore::DebugTransportBufferRecord;
using qvcore::PresetRequestRecord;
#endif
