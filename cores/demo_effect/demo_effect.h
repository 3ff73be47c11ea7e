#pragma once
// The demo effect: Mode colouring, then the Tone low-pass, then Gain, with Bypass crossfading
// to the untouched input. Gain and Bypass move smoothly over each block.
#include <array>

#include "block_ramp.h"
#include "character.h"
#include "demo_core.h"
#include "tone_filter.h"

class DemoEffect final : public DemoCore {
public:
    static constexpr int32_t kMaxChannels = 2;

    explicit DemoEffect(const qvcore::OpenInstanceRecord& open);

private:
    void processBlock(const qvcore::ProcessRecord& block) override;
    void prepare() override;

    void jumpToSettings();
    float targetGain();
    float targetWet();
    void followTone();

    // Settings that arrive with the first block after a start apply at once: there is no sound
    // yet to change smoothly.
    bool starting_ = true;
    BlockRamp gain_;
    BlockRamp wet_;  // 1 processed, 0 bypassed
    float cutoffHz_ = 0.0f;
    ToneFilter tone_;
    std::array<ToneFilterState, kMaxChannels> toneState_{};
    std::array<CrusherState, kMaxChannels> crusherState_{};
};
