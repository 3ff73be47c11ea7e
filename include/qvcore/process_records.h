#pragma once
// Records of the processing path and its setup: the block, the transport, MIDI events, sample
// rate and channel format, activation, latency and tail.
#include <cstddef>
#include <cstdint>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

// The transport as the host last reported it; one per hook instance, zero-filled at first, written
// by the module before each block.
struct TransportRecord {
    double tempo;              // beats per minute, written when the host marks it valid
    int32_t playState;         // kTransportPlaying or kTransportStopped
    int32_t timeSigNumerator;  // written when valid
    int32_t timeSigDenominator;
    uint8_t zero0[4];
    double projectTimeSamples;
    int32_t samplePositionValid;  // 1: projectTimeSamples is valid
    uint8_t zero1[20];
    double projectTimeQuarters;  // written when it and barStartQuarters are both valid
    double barStartQuarters;
    uint8_t zero2[16];
    int32_t musicalPositionWritten[2];  // both 1 once the musical position has been written
    uint8_t zero3[40];
};
inline constexpr int32_t kTransportStopped = 1;
inline constexpr int32_t kTransportPlaying = 2;
static_assert(offsetof(TransportRecord, tempo) == 0);
static_assert(offsetof(TransportRecord, playState) == 8);
static_assert(offsetof(TransportRecord, timeSigNumerator) == 12);
static_assert(offsetof(TransportRecord, timeSigDenominator) == 16);
static_assert(offsetof(TransportRecord, zero0) == 20);
static_assert(offsetof(TransportRecord, projectTimeSamples) == 24);
static_assert(offsetof(TransportRecord, samplePositionValid) == 32);
static_assert(offsetof(TransportRecord, zero1) == 36);
static_assert(offsetof(TransportRecord, projectTimeQuarters) == 56);
static_assert(offsetof(TransportRecord, barStartQuarters) == 64);
static_assert(offsetof(TransportRecord, zero2) == 72);
static_assert(offsetof(TransportRecord, musicalPositionWritten) == 88);
static_assert(offsetof(TransportRecord, zero3) == 96);
static_assert(sizeof(TransportRecord) == 136);
static_assert(kIsPlainRecord<TransportRecord>);

inline constexpr size_t kMaxProcessBuses = 16;

// Record of CoreOpcode::Process, written by the module on the audio thread before each block; the
// core writes only the samples of the channel buffers, processing them in place.
struct ProcessRecord {
    int32_t frameCount;
    uint8_t pad0[4];
    // The main output's channels in the core's order: the layout's count for an effect, always a
    // pair for an instrument (at code 0 the second is a spare of the module's own).
    float** channels;
    TransportRecord* transport;
    int32_t auxInputCount;     // 0 when the host supplied no auxiliary channel array
    int32_t extraOutputCount;  // extra output buses
    // Two channel pointers per extra output bus, never found by counting past channels; a pointer
    // is null where the host gave the bus no buffer.
    float** extraOutputs[kMaxProcessBuses];
    float** auxInputs[kMaxProcessBuses];  // null when the host gave no buffer for the bus
    // Channels readable at auxInputs[i]: at most the 2 of a stereo input and never more than the
    // host passed; 1 when the core takes its inputs as one channel.
    int32_t auxInputChannels[kMaxProcessBuses];
    int64_t zero;
};
static_assert(offsetof(ProcessRecord, frameCount) == 0);
static_assert(offsetof(ProcessRecord, pad0) == 4);
static_assert(offsetof(ProcessRecord, channels) == 8);
static_assert(offsetof(ProcessRecord, transport) == 16);
static_assert(offsetof(ProcessRecord, auxInputCount) == 24);
static_assert(offsetof(ProcessRecord, extraOutputCount) == 28);
static_assert(offsetof(ProcessRecord, extraOutputs) == 32);
static_assert(offsetof(ProcessRecord, auxInputs) == 160);
static_assert(offsetof(ProcessRecord, auxInputChannels) == 288);
static_assert(offsetof(ProcessRecord, zero) == 352);
static_assert(sizeof(ProcessRecord) == 360);
static_assert(kIsPlainRecord<ProcessRecord>);

// Record of CoreOpcode::HostMidiEvents, sent before each process call.
struct HostMidiEventsRecord {
    int32_t count;
    uint8_t pad[4];
    const uint32_t* words;    // count packed MIDI words
    const uint32_t* offsets;  // count sample offsets
};
static_assert(offsetof(HostMidiEventsRecord, count) == 0);
static_assert(offsetof(HostMidiEventsRecord, pad) == 4);
static_assert(offsetof(HostMidiEventsRecord, words) == 8);
static_assert(offsetof(HostMidiEventsRecord, offsets) == 16);
static_assert(sizeof(HostMidiEventsRecord) == 24);
static_assert(kIsPlainRecord<HostMidiEventsRecord>);

// Record of CoreOpcode::SetSampleRateAndFormat.
struct SampleRateAndFormatRecord {
    float sampleRate;
    int32_t channelFormat;
};
static_assert(offsetof(SampleRateAndFormatRecord, sampleRate) == 0);
static_assert(offsetof(SampleRateAndFormatRecord, channelFormat) == 4);
static_assert(sizeof(SampleRateAndFormatRecord) == 8);
static_assert(kIsPlainRecord<SampleRateAndFormatRecord>);

// Record of CoreOpcode::GetLatency and CoreOpcode::GetTailLength.
struct SampleCountRecord {
    int32_t samples;  // out, 0 on entry
};
static_assert(offsetof(SampleCountRecord, samples) == 0);
static_assert(sizeof(SampleCountRecord) == 4);
static_assert(kIsPlainRecord<SampleCountRecord>);

// Record of CoreOpcode::SetActive.
struct ActiveRecord {
    int64_t active;  // 1 to activate, 0 to deactivate
};
static_assert(offsetof(ActiveRecord, active) == 0);
static_assert(sizeof(ActiveRecord) == 8);
static_assert(kIsPlainRecord<ActiveRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::TransportRecord;
using qvcore::ProcessRecord;
using qvcore::HostMidiEventsRecord;
using qvcore::SampleRateAndFormatRecord;
using qvcore::SampleCountRecord;
using qvcore::ActiveRecord;
using qvcore::kTransportStopped;
using qvcore::kTransportPlaying;
using qvcore::kMaxProcessBuses;
#endif
