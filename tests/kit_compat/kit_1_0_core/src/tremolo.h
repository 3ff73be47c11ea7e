#pragma once
// A stereo tremolo whose rate follows the host's tempo: the level dips once per note value.
#include <array>
#include <atomic>

#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/parameter_definition.h"

class Tremolo final : public CoreInstance {
public:
    explicit Tremolo(const OpenInstanceRecord& open);

private:
    int32_t parameterCount() const override;
    void describeParameter(int32_t index, ParameterDescription& out) const override;
    bool parameterValue(int32_t index, float& plain) const override;
    bool setParameterValue(int32_t index, float plain) override;
    int32_t process(const ProcessRecord& block) override;
    bool saveState(std::vector<uint8_t>& payload) const override;
    bool loadState(const uint8_t* payload, size_t size, int32_t layoutVersion) override;

    std::array<std::atomic<float>, 2> values_;  // plain values; set from the UI and the audio thread
    double phase_ = 0;                          // in cycles, while the host's transport is stopped
};
