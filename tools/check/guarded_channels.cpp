/*
 * Builds each channel as guard samples followed by its frames, so that the last frame touches the
 * no-access page. The pointer array is memory a core gets and could change, so the checks walk
 * buffers_, the checker's own list, and compare the array with handedOut_. makeUnreadable comes
 * last, since filling or checking samples would fault afterwards.
 */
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

GuardedChannels::GuardedChannels(size_t channelCount, int32_t frameCapacity)
    : frameCapacity_(std::max<int32_t>(frameCapacity, 0))
{
    memory_.reserve(channelCount + 1);
    for (size_t channel = 0; channel < channelCount; ++channel) {
        // For 512 frames this is 64 + 512 floats, 2304 bytes; the channel pointer given out starts
        // 256 bytes in, behind the guard.
        memory_.emplace_back((kGuardSamples + static_cast<size_t>(frameCapacity_)) * sizeof(float));
        auto* guard = reinterpret_cast<float*>(memory_.back().data());
        std::fill_n(guard, kGuardSamples, GuardValue());
        buffers_.push_back(guard + kGuardSamples);
    }
    memory_.emplace_back(channelCount * sizeof(float*));
    pointers_ = reinterpret_cast<float**>(memory_.back().data());
    std::copy(buffers_.begin(), buffers_.end(), pointers_);
    handedOut_ = buffers_;
}

void GuardedChannels::fillSignal(uint32_t blockIndex)
{
    // The phase moves on 7 samples per block, so block 2 starts where frame 14 of block 0 lies and
    // successive blocks differ.
    for (size_t channel = 0; channel < buffers_.size(); ++channel)
        for (int32_t frame = 0; frame < frameCapacity_; ++frame)
            buffers_[channel][frame] =
                0.5f * std::sin(0.05f * static_cast<float>(frame + blockIndex * 7u) * static_cast<float>(channel + 1));
}

void GuardedChannels::fill(float value)
{
    for (float* channel : buffers_)
        std::fill_n(channel, frameCapacity_, value);
}

bool GuardedChannels::holdsOnly(size_t channel, int32_t frameCount, float value) const
{
    // frameCount must not exceed the capacity, or the read itself hits the no-access page. A count
    // of 0 gives true.
    const float* samples = buffers_[channel];
    return std::all_of(samples, samples + frameCount, [&](float sample) { return sample == value; });
}

void GuardedChannels::leaveOut(size_t first, size_t count)
{
    // Both lists get the null, so guardsIntact does not take it for a replaced pointer; buffers_
    // keeps the memory reachable through samples().
    for (size_t channel = first; channel < std::min(first + count, buffers_.size()); ++channel)
        pointers_[channel] = handedOut_[channel] = nullptr;
}

bool GuardedChannels::guardsIntact() const
{
    if (!std::equal(handedOut_.begin(), handedOut_.end(), pointers_))
        return false;
    for (float* channel : buffers_)
        if (!std::all_of(channel - kGuardSamples, channel, IsGuard))
            return false;
    return true;
}

bool GuardedChannels::samplesFinite(int32_t frameCount) const
{
    for (float* channel : buffers_)
        for (int32_t frame = 0; frame < frameCount; ++frame)
            if (!std::isfinite(channel[frame]))
                return false;
    return true;
}

void GuardedChannels::makeUnreadable()
{
    for (GuardedMemory& memory : memory_)
        memory.makeUnreadable();
}

}  // namespace HostTool
