#include "guarded_channels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace HostTool {
namespace {

// A finite value far outside any signal, that any gain or filter changes: a NaN would come out of
// arithmetic with its bits intact.
constexpr uint32_t kGuardBits = 0x4E6E6B29u;

float GuardValue()
{
    float value;
    std::memcpy(&value, &kGuardBits, sizeof value);
    return value;
}

bool IsGuard(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == kGuardBits;
}

}  // namespace

GuardedChannels::GuardedChannels(size_t channelCount, int32_t frameCapacity) : frameCapacity_(frameCapacity)
{
    storage_.resize(channelCount);
    for (std::vector<float>& channel : storage_) {
        channel.assign(kGuardSamples + static_cast<size_t>(frameCapacity) + kGuardSamples, GuardValue());
        pointers_.push_back(channel.data() + kGuardSamples);
    }
    original_ = pointers_;
}

void GuardedChannels::fillSignal(uint32_t blockIndex)
{
    for (size_t channel = 0; channel < storage_.size(); ++channel)
        for (int32_t frame = 0; frame < frameCapacity_; ++frame)
            original_[channel][frame] =
                0.5f * std::sin(0.05f * static_cast<float>(frame + blockIndex * 7u) * static_cast<float>(channel + 1));
}

void GuardedChannels::fill(float value)
{
    for (float* channel : original_)
        std::fill_n(channel, frameCapacity_, value);
}

bool GuardedChannels::holdsOnly(size_t channel, int32_t frameCount, float value) const
{
    const float* samples = original_[channel];
    return std::all_of(samples, samples + frameCount, [&](float sample) { return sample == value; });
}

bool GuardedChannels::guardsIntact() const
{
    if (pointers_ != original_)
        return false;
    for (const std::vector<float>& channel : storage_) {
        for (size_t i = 0; i < kGuardSamples; ++i)
            if (!IsGuard(channel[i]) || !IsGuard(channel[channel.size() - 1 - i]))
                return false;
    }
    return true;
}

bool GuardedChannels::samplesFinite(int32_t frameCount) const
{
    for (float* channel : original_)
        for (int32_t frame = 0; frame < frameCount; ++frame)
            if (!std::isfinite(channel[frame]))
                return false;
    return true;
}

}  // namespace HostTool
