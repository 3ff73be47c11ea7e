#pragma once
// Channel buffers as check-core hands them to a core: each one, and the array of their pointers,
// ends at a no-access page, so reading or writing one frame past the block faults at once, and
// guard samples in front of each catch a write before its first frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "guarded_memory.h"

namespace HostTool {

class GuardedChannels {
public:
    GuardedChannels(size_t channelCount, int32_t frameCapacity);

    // A sine in every channel, different per channel, over the whole capacity.
    void fillSignal(uint32_t blockIndex);
    // The value in every sample of every channel.
    void fill(float value);
    // Whether the first frameCount samples of the channel all still hold the value.
    bool holdsOnly(size_t channel, int32_t frameCount, float value) const;
    // The channel's samples, whether or not the core is given its pointer.
    float* samples(size_t channel) const { return buffers_[channel]; }
    // The pointer array the core is given.
    float** pointers() const { return pointers_; }
    size_t channelCount() const { return buffers_.size(); }
    // Null pointers for count channels from first, as for a bus the host left out.
    void leaveOut(size_t first, size_t count);

    // False once any guard sample changed or a channel pointer was replaced.
    bool guardsIntact() const;
    // False when any of the first frameCount samples is not a finite number.
    bool samplesFinite(int32_t frameCount) const;
    // The buffers and the pointer array no-access from now on.
    void makeUnreadable();

private:
    static constexpr size_t kGuardSamples = 64;
    int32_t frameCapacity_;
    std::vector<GuardedMemory> memory_;  // one per channel, then the pointer array
    std::vector<float*> buffers_;
    std::vector<float*> handedOut_;  // what the pointer array must still hold
    float** pointers_;
};

}  // namespace HostTool
