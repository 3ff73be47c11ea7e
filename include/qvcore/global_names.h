#pragma once
// The kit's names without qvcore::, for a core written for kit 1.0, whose guide taught them so.
// The qvcore package includes this file ahead of every source of a project that asks
// find_package(qvcore) for no version or one below 1.1 (and does not set QVCORE_NO_GLOBAL_NAMES).
// Each name is deprecated, and the warning names the one-line migration; they go with kit 2.0.
#include <utility>

#include "qvcore/channel_count.h"
#include "qvcore/channel_layouts.h"
#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/extension_records.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/core_dispatch.h"
#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/hook_link.h"
#include "qvcore/kit/parameter_definition.h"
#include "qvcore/kit/state_blob_header.h"
#include "qvcore/parameter_records.h"
#include "qvcore/plain_record.h"
#include "qvcore/process_records.h"
#include "qvcore/product_version.h"
#include "qvcore/record_sizes.h"
#include "qvcore/state_records.h"
#include "qvcore/subcategory_mask.h"
#include "qvcore/text_field.h"

#define QVCORE_GLOBAL_NAME \
    [[deprecated("the kit's names live in namespace qvcore since kit 1.1: add `using namespace qvcore;` after the " \
                 "includes (or write qvcore::), then ask find_package(qvcore 1.2); these names go with kit 2.0")]]

// Types and records.
using OfferedLayout QVCORE_GLOBAL_NAME = qvcore::OfferedLayout;
using CoreCallbackFn QVCORE_GLOBAL_NAME = qvcore::CoreCallbackFn;
using DescriptionText QVCORE_GLOBAL_NAME = qvcore::DescriptionText;
using CoreDescription QVCORE_GLOBAL_NAME = qvcore::CoreDescription;
using CachedCoreDescription QVCORE_GLOBAL_NAME = qvcore::CachedCoreDescription;
using DescribeRequest QVCORE_GLOBAL_NAME = qvcore::DescribeRequest;
using CoreOpcode QVCORE_GLOBAL_NAME = qvcore::CoreOpcode;
using HookOpcode QVCORE_GLOBAL_NAME = qvcore::HookOpcode;
using HookResult QVCORE_GLOBAL_NAME = qvcore::HookResult;
using PluginFormat QVCORE_GLOBAL_NAME = qvcore::PluginFormat;
using EditorRequestKind QVCORE_GLOBAL_NAME = qvcore::EditorRequestKind;
using EditorRequestRecord QVCORE_GLOBAL_NAME = qvcore::EditorRequestRecord;
using KeyEventRecord QVCORE_GLOBAL_NAME = qvcore::KeyEventRecord;
using WheelEventRecord QVCORE_GLOBAL_NAME = qvcore::WheelEventRecord;
using BindingRecord QVCORE_GLOBAL_NAME = qvcore::BindingRecord;
using DebugTransportDataRecord QVCORE_GLOBAL_NAME = qvcore::DebugTransportDataRecord;
using DebugTransportBufferRecord QVCORE_GLOBAL_NAME = qvcore::DebugTransportBufferRecord;
using PresetRequestRecord QVCORE_GLOBAL_NAME = qvcore::PresetRequestRecord;
using ParameterGesture QVCORE_GLOBAL_NAME = qvcore::ParameterGesture;
using ParameterGestureRecord QVCORE_GLOBAL_NAME = qvcore::ParameterGestureRecord;
using CoreChangedRecord QVCORE_GLOBAL_NAME = qvcore::CoreChangedRecord;
using HookOpcode10Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode10Record;
using EditorSizeRecord QVCORE_GLOBAL_NAME = qvcore::EditorSizeRecord;
using HostInfoRecord QVCORE_GLOBAL_NAME = qvcore::HostInfoRecord;
using ChannelNameRecord QVCORE_GLOBAL_NAME = qvcore::ChannelNameRecord;
using HookOpcode14Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode14Record;
using HookOpcode15Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode15Record;
using HookOpcode16Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode16Record;
using HookOpcode17Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode17Record;
using DurationRecord QVCORE_GLOBAL_NAME = qvcore::DurationRecord;
using HookOpcode21Record QVCORE_GLOBAL_NAME = qvcore::HookOpcode21Record;
using OpenInstanceRecord QVCORE_GLOBAL_NAME = qvcore::OpenInstanceRecord;
using IndexedValueRecord QVCORE_GLOBAL_NAME = qvcore::IndexedValueRecord;
using IndexedTextRecord QVCORE_GLOBAL_NAME = qvcore::IndexedTextRecord;
using ParameterDescription QVCORE_GLOBAL_NAME = qvcore::ParameterDescription;
using ParameterCountRecord QVCORE_GLOBAL_NAME = qvcore::ParameterCountRecord;
using ParameterDescriptionsRecord QVCORE_GLOBAL_NAME = qvcore::ParameterDescriptionsRecord;
using ParameterValueRecord QVCORE_GLOBAL_NAME = qvcore::ParameterValueRecord;
using TransportRecord QVCORE_GLOBAL_NAME = qvcore::TransportRecord;
using ProcessRecord QVCORE_GLOBAL_NAME = qvcore::ProcessRecord;
using HostMidiEventsRecord QVCORE_GLOBAL_NAME = qvcore::HostMidiEventsRecord;
using SampleRateAndFormatRecord QVCORE_GLOBAL_NAME = qvcore::SampleRateAndFormatRecord;
using SampleCountRecord QVCORE_GLOBAL_NAME = qvcore::SampleCountRecord;
using ActiveRecord QVCORE_GLOBAL_NAME = qvcore::ActiveRecord;
using ProductVersionParts QVCORE_GLOBAL_NAME = qvcore::ProductVersionParts;
using StateTransferRequest QVCORE_GLOBAL_NAME = qvcore::StateTransferRequest;
using StateTransferRecord QVCORE_GLOBAL_NAME = qvcore::StateTransferRecord;
using StateBlobHeader QVCORE_GLOBAL_NAME = qvcore::StateBlobHeader;
using RawStateRecord QVCORE_GLOBAL_NAME = qvcore::RawStateRecord;
using NamedSubcategory QVCORE_GLOBAL_NAME = qvcore::NamedSubcategory;
using CoreProduct QVCORE_GLOBAL_NAME = qvcore::CoreProduct;
using CoreInstance QVCORE_GLOBAL_NAME = qvcore::CoreInstance;
using HookLink QVCORE_GLOBAL_NAME = qvcore::HookLink;
using ParameterKind QVCORE_GLOBAL_NAME = qvcore::ParameterKind;
using ParameterDefinition QVCORE_GLOBAL_NAME = qvcore::ParameterDefinition;

// Constants: the kit's own, so that `using namespace qvcore;` beside them is no ambiguity (a
// core that names them names a deprecated type or function too).
using qvcore::kHookMagic;
using qvcore::kCoreDescriptionSize;
using qvcore::kAraFactoryDescriptionSize;
using qvcore::kOfferedLayouts;
using qvcore::kChannelCounts;
using qvcore::kHighestHookOpcode;
using qvcore::kKeyDown;
using qvcore::kKeyUp;
using qvcore::kKeyModifierControl;
using qvcore::kKeyModifierShift;
using qvcore::kKeyModifierCommand;
using qvcore::kKeyModifierAlternate;
using qvcore::kWheelEventMarker;
using qvcore::kWheelEventCount;
using qvcore::kCoreChangedLatency;
using qvcore::kIndexedTextSize;
using qvcore::kParameterNameSize;
using qvcore::kParameterUnitSize;
using qvcore::kParameterValueListSize;
using qvcore::kParameterValueKindList;
using qvcore::kTransportStopped;
using qvcore::kTransportPlaying;
using qvcore::kMaxProcessBuses;
using qvcore::kLargestRecordSize;
using qvcore::kStateBlobHeaderSize;
using qvcore::kSubcategoryNames;
using qvcore::kCurveBypass;
using qvcore::kCurveLinear;
using qvcore::kCurveLogarithmic;
using qvcore::kCoreConfigFieldSize;
using qvcore::kShortNameFieldSize;
using qvcore::kCorePathFieldSize;
using qvcore::kIsPlainRecord;

// Functions, forwarded.
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto ChannelCount(Arguments&&... arguments) -> decltype(qvcore::ChannelCount(std::forward<Arguments>(arguments)...))
{
    return qvcore::ChannelCount(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto IsInstrumentLayout(Arguments&&... arguments) -> decltype(qvcore::IsInstrumentLayout(std::forward<Arguments>(arguments)...))
{
    return qvcore::IsInstrumentLayout(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto ProductVersionNumber(Arguments&&... arguments) -> decltype(qvcore::ProductVersionNumber(std::forward<Arguments>(arguments)...))
{
    return qvcore::ProductVersionNumber(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto SplitProductVersion(Arguments&&... arguments) -> decltype(qvcore::SplitProductVersion(std::forward<Arguments>(arguments)...))
{
    return qvcore::SplitProductVersion(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto coreRecordSize(Arguments&&... arguments) -> decltype(qvcore::coreRecordSize(std::forward<Arguments>(arguments)...))
{
    return qvcore::coreRecordSize(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto hookRecordSize(Arguments&&... arguments) -> decltype(qvcore::hookRecordSize(std::forward<Arguments>(arguments)...))
{
    return qvcore::hookRecordSize(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto largestRecordSize(Arguments&&... arguments) -> decltype(qvcore::largestRecordSize(std::forward<Arguments>(arguments)...))
{
    return qvcore::largestRecordSize(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto ReadStateBlobHeader(Arguments&&... arguments) -> decltype(qvcore::ReadStateBlobHeader(std::forward<Arguments>(arguments)...))
{
    return qvcore::ReadStateBlobHeader(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto DispatchCoreRequest(Arguments&&... arguments) -> decltype(qvcore::DispatchCoreRequest(std::forward<Arguments>(arguments)...))
{
    return qvcore::DispatchCoreRequest(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto ParameterStepCount(Arguments&&... arguments) -> decltype(qvcore::ParameterStepCount(std::forward<Arguments>(arguments)...))
{
    return qvcore::ParameterStepCount(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto JoinValueNames(Arguments&&... arguments) -> decltype(qvcore::JoinValueNames(std::forward<Arguments>(arguments)...))
{
    return qvcore::JoinValueNames(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto DescribeParameter(Arguments&&... arguments) -> decltype(qvcore::DescribeParameter(std::forward<Arguments>(arguments)...))
{
    return qvcore::DescribeParameter(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto StateBlobHeaderOf(Arguments&&... arguments) -> decltype(qvcore::StateBlobHeaderOf(std::forward<Arguments>(arguments)...))
{
    return qvcore::StateBlobHeaderOf(std::forward<Arguments>(arguments)...);
}
template <typename... Arguments>
QVCORE_GLOBAL_NAME constexpr auto CopyTextField(Arguments&&... arguments) -> decltype(qvcore::CopyTextField(std::forward<Arguments>(arguments)...))
{
    return qvcore::CopyTextField(std::forward<Arguments>(arguments)...);
}

// The namespaces of named values (their use also names a deprecated type or function).
namespace ChannelFormat = qvcore::ChannelFormat;
namespace DescriptionField = qvcore::DescriptionField;
namespace SubcategoryBit = qvcore::SubcategoryBit;

#undef QVCORE_GLOBAL_NAME
