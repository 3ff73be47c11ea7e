#pragma once
// Channel format codes: how many channels each carries, and the main bus layouts the component
// offers with the code each one selects.
#include <cstdint>
#include <optional>

#include "qvcore/channel_count.h"
#include "qvcore/channel_layouts.h"
#include "qvcore/core_description.h"
#include "vst3/component/host_kind.h"

// VST 3 speaker arrangement bit masks (SpeakerArrangement values).
using SpeakerMask = uint64_t;


// One main input/output pair the component can offer.
struct ChannelLayout {
    int32_t code;
    SpeakerMask input;
    SpeakerMask output;
    uint32_t layoutFlag;  // CoreDescription offset of the int32 that offers this pair
    const char* inputName;
    const char* outputName;

    bool isSurround() const { return code >= qvcore::ChannelFormat::FirstSurround; }
};

// Surround pairs are withheld from Reaper unless the description offers them in every host.
bool SurroundAllowed(const qvcore::CoreDescription& description, HostKind host);

// The main pair an effect is built with: the first offered one in the order stereo, mono,
// mono-to-stereo, then the surround pairs. Null when the description offers none.
const ChannelLayout* InitialEffectLayout(const qvcore::CoreDescription& description, bool surroundAllowed);

// The pair a host's request for input 0 / output 0 selects; a side the request does not have
// (no bus) is empty and matches nothing. From Reaper, 0xFF is taken as 0x63F (7.1) and 0xF as
// 0x33 (quad), the layouts it means by them.
const ChannelLayout* RequestedLayout(const qvcore::CoreDescription& description, HostKind host,
                                     std::optional<SpeakerMask> input, std::optional<SpeakerMask> output);
