#include "gain_effect.h"

#include <iterator>

#include "qvcore/channel_count.h"

using namespace qvcore;

namespace {

enum Parameter : int32_t { kGain };

const ParameterDefinition kParameters[] = {
    {.name = "Gain", .unit = "dB", .valueNames = {}, .kind = ParameterKind::Continuous, .minimum = -60.0f,
     .maximum = 12.0f, .defaultValue = 0.0f, .minusInfinityAtBottom = true, .curve = kCurveLinear},
};

}  // namespace

std::unique_ptr<CoreInstance> OpenProductInstance(const OpenInstanceRecord& open)
{
    return std::make_unique<GainEffect>(open);
}

GainEffect::GainEffect(const OpenInstanceRecord& open)
    : ProductCore(open, kParameters, static_cast<int32_t>(std::size(kParameters)))
{
}

// In place, on as many channels as the current format has (the module tells every change of it
// before the next block: channelFormat() holds it).
int32_t GainEffect::process(const ProcessRecord& block)
{
    const float gain = gainOf(kGain);
    const uint32_t channels = ChannelCount(channelFormat());
    for (uint32_t channel = 0; channel < channels; ++channel)
        for (int32_t frame = 0; frame < block.frameCount; ++frame)
            block.channels[channel][frame] *= gain;
    return 0;
}
