#pragma once
// Channel buffers with guard samples before and after each one, to catch a core that writes
// outside the frames it was given.
#include <cstddef>
#include <cstdint>
#include <vector>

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
    float** pointers() { return pointers_.data(); }
    size_t channelCount() const { return pointers_.size(); }

    // False once any guard sample changed or a channel pointer was replaced.
    bool guardsIntact() const;
    // False when any of the first frameCount samples is not a finite number.
    bool samplesFinite(int32_t frameCount) const;

private:
    static constexpr size_t kGuardSamples = 64;
    int32_t frameCapacity_;
    std::vector<std::vector<float>> storage_;
    std::vector<float*> pointers_;
    std::vector<float*> original_;
};

}  // namespace HostTool
