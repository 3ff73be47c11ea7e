#include "drum_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "description.h"
#include "qvcore/kit/state_blob_header.h"

using namespace qvcore;

namespace {

enum Parameter : int32_t { kLevel, kKickTone, kDecay };

const ParameterDefinition kParameters[] = {
    {"Level", "dB", {}, ParameterKind::Continuous, -60.0f, 6.0f, 0.0f, true, kCurveLinear},
    {"Kick", "", {"Deep", "Punchy", "Tight"}, ParameterKind::List, 0.0f, 2.0f, 1.0f, false, kCurveLinear},
    {"Decay", "ms", {}, ParameterKind::Continuous, 50.0f, 1000.0f, 300.0f, false, kCurveLinear},  // from version 2
};
constexpr int32_t kParameterCount = static_cast<int32_t>(std::size(kParameters));
// Version 1 saved Level and Kick only.
constexpr int32_t kVersion1Count = 2;

constexpr uint8_t kKickKey = 36;
constexpr uint8_t kHatKey = 42;
constexpr double kPi = 3.14159265358979323846;

// The pitch a kick falls to, per Kick step: deep, punchy, tight.
constexpr double kKickHertz[] = {45.0, 55.0, 70.0};
constexpr double kKickDrop = 0.035;  // seconds the pitch takes to fall from four times that
constexpr double kHatSeconds = 0.04;

// A MIDI word: status in bits 31-24, the first data byte in 23-16, the second in 15-8.
uint8_t StatusOf(uint32_t word) { return static_cast<uint8_t>(word >> 24); }
uint8_t KeyOf(uint32_t word) { return static_cast<uint8_t>(word >> 16) & 0x7F; }
uint8_t VelocityOf(uint32_t word) { return static_cast<uint8_t>(word >> 8) & 0x7F; }

}  // namespace

DrumKit::DrumKit(const OpenInstanceRecord& open) : CoreInstance(open)
{
    for (int32_t index = 0; index < kParameterCount; ++index)
        values_[index] = kParameters[index].defaultValue;
}

int32_t DrumKit::parameterCount() const { return kParameterCount; }

void DrumKit::describeParameter(int32_t index, ParameterDescription& out) const
{
    DescribeParameter(kParameters[index], out);
}

bool DrumKit::parameterValue(int32_t index, float& plain) const
{
    if (index < 0 || index >= kParameterCount)
        return false;
    plain = values_[index];
    return true;
}

bool DrumKit::setParameterValue(int32_t index, float plain)
{
    if (index < 0 || index >= kParameterCount)
        return false;
    const ParameterDefinition& parameter = kParameters[index];
    values_[index] = std::fmin(std::fmax(plain, parameter.minimum), parameter.maximum);
    return true;
}

// The block's MIDI comes before the block, in the host's order, each event at its frame in the
// block. Only note ons (with a velocity above 0) play; everything else is let go.
void DrumKit::hostMidiEvents(const HostMidiEventsRecord& events)
{
    hitCount_ = 0;
    for (int32_t i = 0; i < events.count && hitCount_ < hits_.size(); ++i) {
        const uint32_t word = events.words[i];
        if ((StatusOf(word) & 0xF0) == 0x90 && VelocityOf(word) > 0)
            hits_[hitCount_++] = Hit{events.offsets[i], KeyOf(word), VelocityOf(word) / 127.0f};
    }
}

void DrumKit::strike(const Hit& hit)
{
    Voice* voice = hit.key == kKickKey ? &kick_ : hit.key == kHatKey ? &hat_ : nullptr;
    if (!voice)
        return;
    *voice = Voice{0.0, hit.velocity, true};
    if (voice == &kick_)
        kickPhase_ = 0;
}

float DrumKit::nextKick()
{
    if (!kick_.sounding)
        return 0.0f;
    const double decay = values_[kDecay] / 1000.0;
    const double hertz = kKickHertz[static_cast<int>(std::lround(values_[kKickTone]))] *
                         (1.0 + 3.0 * std::exp(-kick_.seconds / kKickDrop));
    const double sample = std::sin(2.0 * kPi * kickPhase_) * std::exp(-kick_.seconds / decay) * kick_.velocity;
    kickPhase_ = std::fmod(kickPhase_ + hertz / sampleRate(), 1.0);
    kick_.seconds += 1.0 / sampleRate();
    kick_.sounding = kick_.seconds < 8.0 * decay;
    return static_cast<float>(sample);
}

float DrumKit::nextHat()
{
    if (!hat_.sounding)
        return 0.0f;
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    const float white = static_cast<float>(noise_) / 4294967296.0f * 2.0f - 1.0f;
    const float bright = white - lastNoise_;  // the low end taken out
    lastNoise_ = white;
    const double envelope = std::exp(-hat_.seconds / kHatSeconds);
    hat_.seconds += 1.0 / sampleRate();
    hat_.sounding = hat_.seconds < 8.0 * kHatSeconds;
    return static_cast<float>(0.3 * bright * envelope * hat_.velocity);
}

// Writes every frame of every output it has, silence included: the module clears them before
// each block, but a channel a core leaves alone is a silent output in the musician's mixer, and
// check-core names it. The auxiliary output's pointers are null when the host left the bus
// inactive; then only the main mix is played.
int32_t DrumKit::process(const ProcessRecord& block)
{
    const float gain = values_[kLevel] <= kParameters[kLevel].minimum ? 0.0f : std::pow(10.0f, values_[kLevel] / 20.0f);
    float* const left = block.channels[0];
    float* const right = block.channels[1];
    float* const kickLeft = block.extraOutputCount > 0 ? block.extraOutputs[0][0] : nullptr;
    float* const kickRight = block.extraOutputCount > 0 ? block.extraOutputs[0][1] : nullptr;
    size_t next = 0;
    for (int32_t frame = 0; frame < block.frameCount; ++frame) {
        for (; next < hitCount_ && hits_[next].frame <= static_cast<uint32_t>(frame); ++next)
            strike(hits_[next]);
        const float kick = nextKick() * gain;
        const float hat = nextHat() * gain;
        left[frame] = kick + 0.8f * hat;  // the hat a little to the right
        right[frame] = kick + hat;
        if (kickLeft)
            kickLeft[frame] = kick;
        if (kickRight)
            kickRight[frame] = kick;
    }
    hitCount_ = 0;
    return 0;
}

bool DrumKit::saveState(std::vector<uint8_t>& payload) const
{
    float values[kParameterCount];
    for (int32_t index = 0; index < kParameterCount; ++index)
        values[index] = values_[index];
    payload.resize(sizeof values);
    std::memcpy(payload.data(), values, sizeof values);
    return true;
}

bool DrumKit::loadState(const uint8_t* payload, size_t size, int32_t)
{
    float values[kParameterCount];
    if (size != sizeof values)
        return false;
    std::memcpy(values, payload, sizeof values);
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameterValue(index, values[index]);
    return true;
}

// A state of another layout version arrives here whole, header included. Version 1 had no Decay:
// its two values come back, and Decay takes its default. A newer version, or bytes of another
// product, are refused.
bool DrumKit::loadRawState(const uint8_t* bytes, size_t size)
{
    const std::optional<StateBlobHeader> header = StateBlobHeaderOf(bytes, size);
    if (!header || header->layoutId != kStateLayoutId || header->layoutVersion != 1 ||
        header->payloadSize != kVersion1Count * sizeof(float))
        return false;
    float values[kVersion1Count];
    std::memcpy(values, bytes + kStateBlobHeaderSize, sizeof values);
    setParameterValue(kLevel, values[0]);
    setParameterValue(kKickTone, values[1]);
    setParameterValue(kDecay, kParameters[kDecay].defaultValue);
    return true;
}
