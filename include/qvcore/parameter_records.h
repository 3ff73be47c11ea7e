#pragma once
// Records of the parameter requests: count, descriptions, plain values.
#include <cstddef>
#include <cstdint>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

inline constexpr size_t kParameterNameSize = 1024;
inline constexpr size_t kParameterUnitSize = 1024;
inline constexpr size_t kParameterValueListSize = 4096;
inline constexpr int32_t kParameterValueKindList = 2;

// One parameter as the core describes it, written by the core into zeroed records when the
// component is created. The reader forces a NUL into the last byte of each text before reading it.
struct ParameterDescription {
    uint8_t unread0[256];
    char name[kParameterNameSize];
    char unit[kParameterUnitSize];
    char valueList[kParameterValueListSize];
    int32_t valueKind;  // kParameterValueKindList selects a list of values
    uint8_t unread1[4];
    int32_t automatable;     // automatable when this or automatableToo is nonzero
    int32_t automatableToo;
    uint8_t unread2[4];
    float minimum;
    float maximum;
    float defaultValue;
    int32_t minusInfinityAtBottom;
    int32_t curve;  // 0 marks the bypass parameter
};
static_assert(offsetof(ParameterDescription, unread0) == 0);
static_assert(offsetof(ParameterDescription, name) == 256);
static_assert(offsetof(ParameterDescription, unit) == 1280);
static_assert(offsetof(ParameterDescription, valueList) == 2304);
static_assert(offsetof(ParameterDescription, valueKind) == 6400);
static_assert(offsetof(ParameterDescription, unread1) == 6404);
static_assert(offsetof(ParameterDescription, automatable) == 6408);
static_assert(offsetof(ParameterDescription, automatableToo) == 6412);
static_assert(offsetof(ParameterDescription, unread2) == 6416);
static_assert(offsetof(ParameterDescription, minimum) == 6420);
static_assert(offsetof(ParameterDescription, maximum) == 6424);
static_assert(offsetof(ParameterDescription, defaultValue) == 6428);
static_assert(offsetof(ParameterDescription, minusInfinityAtBottom) == 6432);
static_assert(offsetof(ParameterDescription, curve) == 6436);
static_assert(sizeof(ParameterDescription) == 6440);
static_assert(kIsPlainRecord<ParameterDescription>);

// Record of CoreOpcode::GetParameterCount.
struct ParameterCountRecord {
    int32_t count;  // out
};
static_assert(offsetof(ParameterCountRecord, count) == 0);
static_assert(sizeof(ParameterCountRecord) == 4);
static_assert(kIsPlainRecord<ParameterCountRecord>);

// Record of CoreOpcode::GetParameterDescriptions.
struct ParameterDescriptionsRecord {
    int32_t count;
    uint8_t pad[4];
    ParameterDescription* descriptions;  // count records for the core to fill
};
static_assert(offsetof(ParameterDescriptionsRecord, count) == 0);
static_assert(offsetof(ParameterDescriptionsRecord, pad) == 4);
static_assert(offsetof(ParameterDescriptionsRecord, descriptions) == 8);
static_assert(sizeof(ParameterDescriptionsRecord) == 16);
static_assert(kIsPlainRecord<ParameterDescriptionsRecord>);

// Record of CoreOpcode::GetParameterValue (value out, 0 on entry) and
// CoreOpcode::SetParameterValue (value in).
struct ParameterValueRecord {
    int32_t index;  // the core's parameter index
    float value;    // plain value
};
static_assert(offsetof(ParameterValueRecord, index) == 0);
static_assert(offsetof(ParameterValueRecord, value) == 4);
static_assert(sizeof(ParameterValueRecord) == 8);
static_assert(kIsPlainRecord<ParameterValueRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::ParameterDescription;
using qvcore::ParameterCountRecord;
using qvcore::ParameterDescriptionsRecord;
using qvcore::ParameterValueRecord;
using qvcore::kParameterNameSize;
using qvcore::kParameterUnitSize;
using qvcore::kParameterValueListSize;
using qvcore::kParameterValueKindList;
#endif
