#pragma once
// What VST 3 and the product's layout table say a host may expect: the main bus pairs a product
// offers, the channel format each one puts the core in, and the arrangements hosts ask for.
#include <cstdint>
#include <optional>
#include <vector>

#include "pluginterfaces/vst/vsttypes.h"
#include "qvcore/core_description.h"

namespace Conformance {

using Steinberg::Vst::SpeakerArrangement;

constexpr SpeakerArrangement kMono = 0x80000;
constexpr SpeakerArrangement kStereo = 0x3;

// One row of the product's layout table: the description flag that offers it, the main input and
// output arrangements, the code the core is told and the bus names.
struct LayoutRow {
    uint32_t flag;
    SpeakerArrangement input;
    SpeakerArrangement output;
    int32_t code;
    const char* inputName;
    const char* outputName;
};

const std::vector<LayoutRow>& LayoutRows();

// The row of a main pair among those the description offers; none when the pair is not offered.
std::optional<LayoutRow> OfferedRow(const qvcore::CoreDescription& description, SpeakerArrangement input,
                                    SpeakerArrangement output);

// Channels of an arrangement: its speaker bits.
int32_t ChannelsOf(SpeakerArrangement arrangement);

// The arrangements the SDK validator pairs in its extensive mode (every one it names), and the
// two pairs of its default mode.
const std::vector<SpeakerArrangement>& ValidatorArrangements();

}  // namespace Conformance
