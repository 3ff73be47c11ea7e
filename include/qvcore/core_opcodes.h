#pragma once
// The numbered requests of both directions of the core boundary, and the plug-in format codes.
#include <cstdint>

#include "qvcore/core_callback.h"
#include "qvcore/global_names_switch.h"

namespace qvcore {

// Requests the hook sends to the core's PluginCoreCallback. Numbers not listed are never sent.
enum class CoreOpcode : int32_t {
    Describe = 0,
    OpenInstance = 1,
    Initialize = 6,
    Terminate = 7,
    CloseInstance = 8,
    GetParameterCount = 9,
    GetParameterDescriptions = 10,
    GetParameterValue = 11,
    SetParameterValue = 12,
    SetSampleRateAndFormat = 18,
    GetLatency = 19,
    GetTailLength = 20,
    SetActive = 22,
    Process = 24,
    HostMidiEvents = 25,
    EditorRequest = 30,
    KeyEvent = 31,
    WheelEvent = 32,
    StateTransfer = 33,
    LoadRawState = 34,
    GetIndexedValue = 36,
    GetIndexedText = 37,  // the one request whose nonzero answer means success
    ChannelNameChanged = 41,
    BindDocumentController = 42,
    DebugTransportData = 43,
    DebugTransportBuffer = 44,
    PresetRequest = 45,
};

// Requests the core sends to the module's PluginHookCallback. The numbered ones without a
// name carry requests whose meaning only the core knows; the hook answers them with fixed values.
enum class HookOpcode : int32_t {
    Opcode0 = 0,
    ParameterGesture = 1,
    CoreChanged = 2,
    Opcode3 = 3,
    Opcode4 = 4,
    Opcode5 = 5,
    Opcode10 = 10,
    ResizeEditor = 11,
    GetHostInfo = 12,
    GetChannelName = 13,
    Opcode14 = 14,
    Opcode15 = 15,
    Opcode16 = 16,
    Opcode17 = 17,
    GetOpenDuration = 18,
    GetEditorOpenDuration = 19,
    Opcode20 = 20,
    Opcode21 = 21,
};

inline constexpr int32_t kHighestHookOpcode = 21;

// Answers of PluginHookCallback; an unnamed request may also pass on another code unchanged.
enum class HookResult : int32_t {
    Done = 0,
    WrongMagic = 1,
    UnknownOpcode = 2,
    NoInstance = 3,
    NoRecord = 4,
    Declined = 7,
};

// The int32 naming a plug-in format in a describe request and when opening an instance.
enum class PluginFormat : int32_t {
    Standalone = 0,
    DirectX = 1,
    Vst = 2,
    Rtas = 3,
    AudioSuite = 4,
    Tdm = 5,
    AaxNative = 6,
    AaxAudioSuite = 7,
    AaxTi = 8,
    AudioUnit = 9,
    Mas = 10,
    Vst3 = 11,
    Unknown = 12,
};

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::CoreOpcode;
using qvcore::HookOpcode;
using qvcore::HookResult;
using qvcore::PluginFormat;
using qvcore::kHighestHookOpcode;
#endif
