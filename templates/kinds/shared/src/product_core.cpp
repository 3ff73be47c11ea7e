#include "product_core.h"

#include <cstring>

#include "description.h"

using namespace qvcore;

ProductCore::ProductCore(const OpenInstanceRecord& open, const ParameterDefinition* parameters, int32_t count)
    : CoreInstance(open), parameters_(parameters), count_(count < kMaxParameters ? count : kMaxParameters)
{
    for (int32_t index = 0; index < count_; ++index)
        values_[index] = parameters_[index].defaultValue;
}

float ProductCore::gainOf(int32_t index) const
{
    const float decibels = values_[index];
    if (parameters_[index].minusInfinityAtBottom && decibels <= parameters_[index].minimum)
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float ProductCore::smoothingOf(int32_t index) const
{
    const float samples = values_[index] / 1000.0f * sampleRate();
    return samples > 1.0f ? 1.0f - std::exp(-1.0f / samples) : 1.0f;
}

int32_t ProductCore::parameterCount() const { return count_; }

void ProductCore::describeParameter(int32_t index, ParameterDescription& out) const
{
    DescribeParameter(parameters_[index], out);
}

bool ProductCore::parameterValue(int32_t index, float& plain) const
{
    if (index < 0 || index >= count_)
        return false;
    plain = values_[index];
    return true;
}

bool ProductCore::setParameterValue(int32_t index, float plain)
{
    if (index < 0 || index >= count_)
        return false;
    const ParameterDefinition& parameter = parameters_[index];
    values_[index] = std::fmin(std::fmax(plain, parameter.minimum), parameter.maximum);
    return true;
}

// The payload of layout version kStateLayoutVersion: every parameter's plain value, in the order
// of the kind's table.
bool ProductCore::saveState(std::vector<uint8_t>& payload) const
{
    payload.resize(count_ * sizeof(float));
    for (int32_t index = 0; index < count_; ++index) {
        const float plain = values_[index];
        std::memcpy(payload.data() + index * sizeof(float), &plain, sizeof plain);
    }
    return true;
}

// A payload of another size is refused (false): the host keeps the settings the instance has.
bool ProductCore::loadState(const uint8_t* payload, size_t size, int32_t)
{
    if (size != count_ * sizeof(float))
        return false;
    for (int32_t index = 0; index < count_; ++index) {
        float plain;
        std::memcpy(&plain, payload + index * sizeof(float), sizeof plain);
        setParameterValue(index, plain);
    }
    return true;
}

// A state saved under another layout version (or not by this product) arrives here whole, header
// included (qvcore/kit/state_blob_header.h tells its layout id and version). There is no older
// layout yet, so every such state is refused. When the payload changes meaning, raise
// kStateLayoutVersion in description.h and convert the older versions here.
bool ProductCore::loadRawState(const uint8_t*, size_t) { return false; }
