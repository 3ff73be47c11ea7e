#pragma once
// Records of opening a core instance and of the indexed value and text requests.
#include <cstddef>
#include <cstdint>

#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

// Record of CoreOpcode::OpenInstance, written by the module when a host creates a component; the
// core writes only *instanceHandle. It keeps hookCallback and hook for its calls back.
struct OpenInstanceRecord {
    CoreCallbackFn hookCallback;  // PluginHookCallback
    void* hook;                   // the PluginHook, passed back as instance in every callback
    char corePath[kCorePathFieldSize];
    char coreConfig[kCoreConfigFieldSize];
    char shortName[kShortNameFieldSize];  // empty when there is none
    int32_t formatCode;                   // PluginFormat::Vst3
    uint8_t pad[4];
    void** instanceHandle;  // out: where the core writes its instance handle
    float sampleRate;
    int32_t channelFormat;
    int32_t scanning;  // 1 when the host process is a plug-in scanner
    int32_t zero;
};
static_assert(offsetof(OpenInstanceRecord, hookCallback) == 0);
static_assert(offsetof(OpenInstanceRecord, hook) == 8);
static_assert(offsetof(OpenInstanceRecord, corePath) == 16);
static_assert(offsetof(OpenInstanceRecord, coreConfig) == 2064);
static_assert(offsetof(OpenInstanceRecord, shortName) == 3088);
static_assert(offsetof(OpenInstanceRecord, formatCode) == 4112);
static_assert(offsetof(OpenInstanceRecord, pad) == 4116);
static_assert(offsetof(OpenInstanceRecord, instanceHandle) == 4120);
static_assert(offsetof(OpenInstanceRecord, sampleRate) == 4128);
static_assert(offsetof(OpenInstanceRecord, channelFormat) == 4132);
static_assert(offsetof(OpenInstanceRecord, scanning) == 4136);
static_assert(offsetof(OpenInstanceRecord, zero) == 4140);
static_assert(sizeof(OpenInstanceRecord) == 4144);
static_assert(kIsPlainRecord<OpenInstanceRecord>);

// Record of CoreOpcode::GetIndexedValue.
struct IndexedValueRecord {
    int32_t value;  // out, 0 on entry
};
static_assert(offsetof(IndexedValueRecord, value) == 0);
static_assert(sizeof(IndexedValueRecord) == 4);
static_assert(kIsPlainRecord<IndexedValueRecord>);

inline constexpr size_t kIndexedTextSize = 268;

// Record of CoreOpcode::GetIndexedText. The reader forces a NUL into the last byte of text.
struct IndexedTextRecord {
    int32_t value;
    char text[kIndexedTextSize];  // out, NUL-terminated
};
static_assert(offsetof(IndexedTextRecord, value) == 0);
static_assert(offsetof(IndexedTextRecord, text) == 4);
static_assert(sizeof(IndexedTextRecord) == 272);
static_assert(kIsPlainRecord<IndexedTextRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::OpenInstanceRecord;
using qvcore::IndexedValueRecord;
using qvcore::IndexedTextRecord;
using qvcore::kIndexedTextSize;
#endif
