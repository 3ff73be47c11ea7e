#pragma once
// What the cores of every kind share: their parameters, held as plain values, and a state that
// saves them under the layout of description.h.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/parameter_definition.h"

class ProductCore : public qvcore::CoreInstance {
public:
    static constexpr int32_t kMaxParameters = 8;

    // The table must outlive the instance (a constant of the kind's source).
    ProductCore(const qvcore::OpenInstanceRecord& open, const qvcore::ParameterDefinition* parameters, int32_t count);

protected:
    float value(int32_t index) const { return values_[index]; }
    // A level parameter in dB as a factor; its minimum is silence when it shows as "-Inf".
    float gainOf(int32_t index) const;
    // A time parameter in ms as the factor a one-pole smoother takes per sample.
    float smoothingOf(int32_t index) const;

private:
    int32_t parameterCount() const override;
    void describeParameter(int32_t index, qvcore::ParameterDescription& out) const override;
    bool parameterValue(int32_t index, float& plain) const override;
    bool setParameterValue(int32_t index, float plain) override;
    bool saveState(std::vector<uint8_t>& payload) const override;
    bool loadState(const uint8_t* payload, size_t size, int32_t layoutVersion) override;
    bool loadRawState(const uint8_t* bytes, size_t size) override;

    const qvcore::ParameterDefinition* parameters_;
    int32_t count_;
    std::array<std::atomic<float>, kMaxParameters> values_;  // set from the UI and the audio thread
};

// Opens an instance of this project's core (in the kind's source).
std::unique_ptr<qvcore::CoreInstance> OpenProductInstance(const qvcore::OpenInstanceRecord& open);
