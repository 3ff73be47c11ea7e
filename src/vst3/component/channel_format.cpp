#include "vst3/component/channel_format.h"

#include <iterator>

using namespace qvcore;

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
// No row of the table uses this mask. It exists for the Reaper translation below; from another
// host, a request with it matches nothing.
constexpr SpeakerMask LrcLfe = 0xF;
}  // namespace Speakers

// The contract's table says which flag offers each pair and which code it selects; this one adds the
// speaker masks and bus names, row for row in the same order (the order an effect picks its first
// pair). No two rows share an input/output pair.
constexpr ChannelLayout Row(size_t index, SpeakerMask input, SpeakerMask output, const char* inputName,
                            const char* outputName)
{
    // The table is evaluated at compile time, so an index past the contract's table stops the
    // build instead of reading beyond it.
    return {kOfferedLayouts[index].channelFormat, input, output, kOfferedLayouts[index].flag, inputName, outputName};
}

constexpr ChannelLayout kLayouts[] = {
    Row(0, Speakers::Stereo, Speakers::Stereo, "Stereo In", "Stereo Out"),
    Row(1, Speakers::Mono, Speakers::Mono, "Mono In", "Mono Out"),
    Row(2, Speakers::Mono, Speakers::Stereo, "Mono In", "Stereo Out"),
    Row(3, Speakers::Lrc, Speakers::Lrc, "LRC In", "LRC Out"),
    Row(4, Speakers::Lrs, Speakers::Lrs, "LRS In", "LRS Out"),
    Row(5, Speakers::Quad, Speakers::Quad, "Quad In", "Quad Out"),
    Row(6, Speakers::Lrcs, Speakers::Lrcs, "LRCS In", "LRCS Out"),
    Row(7, Speakers::Surround50, Speakers::Surround50, "5.0 In", "5.0 Out"),
    Row(8, Speakers::Surround51, Speakers::Surround51, "5.1 In", "5.1 Out"),
    Row(9, Speakers::Surround70Sdds, Speakers::Surround70Sdds, "7.0 SDDS In", "7.0 SDDS Out"),
    Row(10, Speakers::Surround70, Speakers::Surround70, "7.0 In", "7.0 Out"),
    Row(11, Speakers::Surround71Sdds, Speakers::Surround71Sdds, "7.1 SDDS In", "7.1 SDDS Out"),
    Row(12, Speakers::Surround71, Speakers::Surround71, "7.1 In", "7.1 Out"),
    Row(13, Speakers::Surround702, Speakers::Surround702, "7.0.2 In", "7.0.2 Out"),
    Row(14, Speakers::Surround91, Speakers::Surround91, "9.1 In", "9.1 Out"),
};
// This catches a missing or surplus row but not two swapped ones: the masks still have to be
// matched by hand to the contract's row with the same index.
static_assert(std::size(kLayouts) == std::size(kOfferedLayouts), "a bus pair for every offered layout");

bool Offered(const ChannelLayout& layout, const CoreDescription& description, bool surroundAllowed)
{
    // The description's flag is needed in either case; surroundAllowed can only take surround rows
    // away, so mono and stereo pairs do not depend on it.
    return description.layoutOffered(layout.layoutFlag) && (surroundAllowed || !layout.isSurround());
}

SpeakerMask AsReaperMeansIt(SpeakerMask mask)
{
    // Both replacements keep the channel count: 0xFF and 0x63F have eight bits set, 0xF and 0x33
    // have four.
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
    // Has to come before the masks are dereferenced below.
    if (!input || !output) {
        return nullptr;
    }
    // Since the masks are translated before the search, 0xFF on both sides from Reaper selects the
    // 0x63F row, and the 0xFF row cannot be reached from that host.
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
