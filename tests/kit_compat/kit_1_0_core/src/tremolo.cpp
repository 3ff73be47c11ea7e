#include "tremolo.h"

#include <cmath>
#include <iterator>
#include <cstring>

#include "qvcore/channel_count.h"

namespace {

enum Parameter : int32_t { kDepth, kRate };

const ParameterDefinition kParameters[] = {
    {"Depth", "%", {}, ParameterKind::Continuous, 0.0f, 100.0f, 50.0f, false, kCurveLinear},
    {"Rate", "", {"1/1", "1/2", "1/4", "1/8", "1/16"}, ParameterKind::List, 0.0f, 4.0f, 2.0f, false, kCurveLinear},
};
constexpr int32_t kParameterCount = static_cast<int32_t>(std::size(kParameters));

constexpr double kPi = 3.14159265358979323846;
constexpr double kTempoWhenUnknown = 120;

// Cycles per quarter note of each Rate step: a whole note is four quarters.
double CyclesPerQuarter(float rate) { return std::pow(2.0, std::round(rate)) / 4.0; }

}  // namespace

Tremolo::Tremolo(const OpenInstanceRecord& open) : CoreInstance(open)
{
    for (int32_t index = 0; index < kParameterCount; ++index)
        values_[index] = kParameters[index].defaultValue;
}

int32_t Tremolo::parameterCount() const { return kParameterCount; }

void Tremolo::describeParameter(int32_t index, ParameterDescription& out) const
{
    DescribeParameter(kParameters[index], out);
}

bool Tremolo::parameterValue(int32_t index, float& plain) const
{
    if (index < 0 || index >= kParameterCount)
        return false;
    plain = values_[index];
    return true;
}

bool Tremolo::setParameterValue(int32_t index, float plain)
{
    if (index < 0 || index >= kParameterCount)
        return false;
    const ParameterDefinition& parameter = kParameters[index];
    values_[index] = std::fmin(std::fmax(plain, parameter.minimum), parameter.maximum);
    return true;
}

// In place in the channel buffers; the module does not look at the answer.
int32_t Tremolo::process(const ProcessRecord& block)
{
    const TransportRecord* transport = block.transport;
    const double tempo = transport && transport->tempo > 0 ? transport->tempo : kTempoWhenUnknown;
    const double cyclesPerSample = CyclesPerQuarter(values_[kRate]) * tempo / 60.0 / sampleRate();
    // Playing, the dips sit on the host's beats; stopped, the tremolo runs on by itself.
    if (transport && transport->playState == kTransportPlaying && transport->musicalPositionWritten[0])
        phase_ = transport->projectTimeQuarters * CyclesPerQuarter(values_[kRate]);
    const float depth = values_[kDepth] / 100.0f;
    const uint32_t channels = ChannelCount(channelFormat());
    for (int32_t frame = 0; frame < block.frameCount; ++frame) {
        const double cycle = phase_ + frame * cyclesPerSample;
        const auto gain = static_cast<float>(1.0 - depth * 0.5 * (1.0 - std::cos(2.0 * kPi * cycle)));
        for (uint32_t channel = 0; channel < channels; ++channel)
            block.channels[channel][frame] *= gain;
    }
    phase_ = std::fmod(phase_ + block.frameCount * cyclesPerSample, 1.0);
    return 0;
}

bool Tremolo::saveState(std::vector<uint8_t>& payload) const
{
    float values[kParameterCount];
    for (int32_t index = 0; index < kParameterCount; ++index)
        values[index] = values_[index];
    payload.resize(sizeof values);
    std::memcpy(payload.data(), values, sizeof values);
    return true;
}

// A state of another layout version comes through loadRawState instead, which the kit refuses:
// convert older layouts there when the layout changes.
bool Tremolo::loadState(const uint8_t* payload, size_t size, int32_t)
{
    float values[kParameterCount];
    if (size != sizeof values)
        return false;
    std::memcpy(values, payload, sizeof values);
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameterValue(index, values[index]);
    return true;
}
