#include "vst3/component/channel_format.h"

#include <iterator>

namespace {

namespace Speakers {
constexpr SpeakerMask Mono = 0x80000;
constexpr SpeakerMask Stereo = 0x3;
constexpr SpeakerMask Lrc = 0x7;
constexpr SpeakerMask Lrs = 0x103;
constexpr SpeakerMask Quad = 0x33;
constexpr SpeakerMask Lrcs = 0x107;
constexpr SpeakerMask Surround50 = 0x37;
constexpr SpeakerMask Surround51 = 0x3F;
constexpr SpeakerMask Surround70Sdds = 0xF7;
constexpr SpeakerMask Surround70 = 0x637;
constexpr SpeakerMask Surround71Sdds = 0xFF;
constexpr SpeakerMask Surround71 = 0x63F;
constexpr SpeakerMask Surround702 = 0x3000637;
constexpr SpeakerMask Surround91 = 0x300063F;
constexpr SpeakerMask LrcLfe = 0xF;
}  // namespace Speakers

namespace Field = DescriptionField;

// In the order an effect picks its first pair. No two rows share an input/output pair.
constexpr ChannelLayout kLayouts[] = {
    {1, Speakers::Stereo, Speakers::Stereo, Field::StereoLayout, "Stereo In", "Stereo Out"},
    {0, Speakers::Mono, Speakers::Mono, Field::MonoLayout, "Mono In", "Mono Out"},
    {1, Speakers::Mono, Speakers::Stereo, Field::MonoToStereoLayout, "Mono In", "Stereo Out"},
    {3, Speakers::Lrc, Speakers::Lrc, Field::LrcLayout, "LRC In", "LRC Out"},
    {4, Speakers::Lrs, Speakers::Lrs, Field::LrsLayout, "LRS In", "LRS Out"},
    {6, Speakers::Quad, Speakers::Quad, Field::QuadLayout, "Quad In", "Quad Out"},
    {5, Speakers::Lrcs, Speakers::Lrcs, Field::LrcsLayout, "LRCS In", "LRCS Out"},
    {7, Speakers::Surround50, Speakers::Surround50, Field::Surround50Layout, "5.0 In", "5.0 Out"},
    {8, Speakers::Surround51, Speakers::Surround51, Field::Surround51Layout, "5.1 In", "5.1 Out"},
    {10, Speakers::Surround70Sdds, Speakers::Surround70Sdds, Field::Surround70SddsLayout, "7.0 SDDS In",
     "7.0 SDDS Out"},
    {9, Speakers::Surround70, Speakers::Surround70, Field::Surround70Layout, "7.0 In", "7.0 Out"},
    {13, Speakers::Surround71Sdds, Speakers::Surround71Sdds, Field::Surround71SddsLayout, "7.1 SDDS In",
     "7.1 SDDS Out"},
    {12, Speakers::Surround71, Speakers::Surround71, Field::Surround71Layout, "7.1 In", "7.1 Out"},
    {11, Speakers::Surround702, Speakers::Surround702, Field::Surround702Layout, "7.0.2 In", "7.0.2 Out"},
    {14, Speakers::Surround91, Speakers::Surround91, Field::Surround91Layout, "9.1 In", "9.1 Out"},
};

bool Offered(const ChannelLayout& layout, const CoreDescription& description, bool surroundAllowed)
{
    return description.layoutOffered(layout.layoutFlag) && (surroundAllowed || !layout.isSurround());
}

SpeakerMask AsReaperMeansIt(SpeakerMask mask)
{
    if (mask == Speakers::Surround71Sdds) {
        return Speakers::Surround71;
    }
    if (mask == Speakers::LrcLfe) {
        return Speakers::Quad;
    }
    return mask;
}

}  // namespace

bool SurroundAllowed(const CoreDescription& description, HostKind host)
{
    return description.surroundInEveryHost() || host != HostKind::Reaper;
}

const ChannelLayout* InitialEffectLayout(const CoreDescription& description, bool surroundAllowed)
{
    for (const ChannelLayout& layout : kLayouts) {
        if (Offered(layout, description, surroundAllowed)) {
            return &layout;
        }
    }
    return nullptr;
}

const ChannelLayout* RequestedLayout(const CoreDescription& description, HostKind host,
                                     std::optional<SpeakerMask> input, std::optional<SpeakerMask> output)
{
    if (!input || !output) {
        return nullptr;
    }
    const SpeakerMask in = host == HostKind::Reaper ? AsReaperMeansIt(*input) : *input;
    const SpeakerMask out = host == HostKind::Reaper ? AsReaperMeansIt(*output) : *output;
    const bool surroundAllowed = SurroundAllowed(description, host);
    for (const ChannelLayout& layout : kLayouts) {
        if (layout.input == in && layout.output == out && Offered(layout, description, surroundAllowed)) {
            return &layout;
        }
    }
    return nullptr;
}
