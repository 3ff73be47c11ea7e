#pragma once
// The parameters of a demo core: their plain values (shared by the audio thread, the host's
// threads and the editor), and the conversions the editor needs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/kit/parameter_definition.h"

class ParameterSet {
public:
    explicit ParameterSet(std::vector<qvcore::ParameterDefinition> definitions);

    int32_t count() const { return static_cast<int32_t>(definitions_.size()); }
    bool contains(int32_t index) const { return index >= 0 && index < count(); }
    const qvcore::ParameterDefinition& definition(int32_t index) const { return definitions_[index]; }

    float value(int32_t index) const { return values_[index].load(std::memory_order_relaxed); }
    // Stores the value clamped to the parameter's range (and to whole steps for lists and
    // switches); a value that is not a number leaves the parameter as it was.
    void setValue(int32_t index, float plain);
    void resetToDefaults();

    // The same mapping the hook uses between the host's normalized values and plain values.
    float toNormalized(int32_t index, float plain) const;
    float toPlain(int32_t index, float normalized) const;

    // Text for people: "-inf dB", "3.5 dB", "1200 Hz", "Warm", "On".
    std::string formatValue(int32_t index, float plain) const;

private:
    std::vector<qvcore::ParameterDefinition> definitions_;
    std::unique_ptr<std::atomic<float>[]> values_;
};
