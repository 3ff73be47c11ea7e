/*
 * Holds the main bus pairs a product can offer and answers questions about them: which row a pair
 * belongs to under a given description, and how many channels an arrangement has. It also lists
 * the arrangements to try as requests. Both tables are built on first use and shared, unchanged,
 * by later callers.
 */
#include "speaker_layouts.h"

#include <bitset>

#include "pluginterfaces/vst/vstspeaker.h"

using namespace qvcore;

namespace Conformance {

const std::vector<LayoutRow>& LayoutRows()
{
    namespace F = DescriptionField;
    // Each row's pair is unique but its code is not: mono to stereo and stereo both use 1, so a
    // code alone does not identify a row.
    static const std::vector<LayoutRow> rows{
        {F::MonoLayout, 0x80000, 0x80000, 0, "Mono In", "Mono Out"},
        {F::MonoToStereoLayout, 0x80000, 0x3, 1, "Mono In", "Stereo Out"},
        {F::StereoLayout, 0x3, 0x3, 1, "Stereo In", "Stereo Out"},
        {F::LrcLayout, 0x7, 0x7, 3, "LRC In", "LRC Out"},
        {F::LrsLayout, 0x103, 0x103, 4, "LRS In", "LRS Out"},
        {F::LrcsLayout, 0x107, 0x107, 5, "LRCS In", "LRCS Out"},
        {F::QuadLayout, 0x33, 0x33, 6, "Quad In", "Quad Out"},
        {F::Surround50Layout, 0x37, 0x37, 7, "5.0 In", "5.0 Out"},
        {F::Surround51Layout, 0x3F, 0x3F, 8, "5.1 In", "5.1 Out"},
        {F::Surround70Layout, 0x637, 0x637, 9, "7.0 In", "7.0 Out"},
        {F::Surround70SddsLayout, 0xF7, 0xF7, 10, "7.0 SDDS In", "7.0 SDDS Out"},
        {F::Surround702Layout, 0x3000637, 0x3000637, 11, "7.0.2 In", "7.0.2 Out"},
        {F::Surround71Layout, 0x63F, 0x63F, 12, "7.1 In", "7.1 Out"},
        {F::Surround71SddsLayout, 0xFF, 0xFF, 13, "7.1 SDDS In", "7.1 SDDS Out"},
        {F::Surround91Layout, 0x300063F, 0x300063F, 14, "9.1 In", "9.1 Out"},
    };
    return rows;
}

std::optional<LayoutRow> OfferedRow(const CoreDescription& description, SpeakerArrangement input,
                                    SpeakerArrangement output)
{
    // A pair in the table whose flag is zero in the description counts as not offered, just like a
    // pair the table lacks.
    for (const LayoutRow& row : LayoutRows())
        if (row.input == input && row.output == output && description.int32At(row.flag) != 0)
            return row;
    return std::nullopt;
}

int32_t ChannelsOf(SpeakerArrangement arrangement)
{
    // For example 0x3F has six bits set and gives 6, 0x3000637 gives 9, and the empty arrangement
    // gives 0.
    return static_cast<int32_t>(std::bitset<64>(arrangement).count());
}

const std::vector<SpeakerArrangement>& ValidatorArrangements()
{
    using namespace Steinberg::Vst::SpeakerArr;
    // kMono and kStereo are the constants of this namespace, which hide the SDK's names of the
    // same spelling; the others come from SpeakerArr.
    static const std::vector<SpeakerArrangement> arrangements{
        kMono,    kStereo,  kStereoSurround, kStereoCenter, kStereoSide, kStereoCLfe, k30Cine,  k30Music,
        k31Cine,  k31Music, k40Cine,         k40Music,      k41Cine,     k41Music,    k50,      k51,
        k60Cine,  k60Music, k61Cine,         k61Music,      k70Cine,     k70Music,    k71Cine,  k71Music,
        k80Cine,  k80Music, k81Cine,         k81Music,      k102,        k122,        k80Cube,  k90,
        k91,      k100,     k101,            k110,          k111,        k130,        k131,     k222,
        kEmpty,
    };
    return arrangements;
}

}  // namespace Conformance
