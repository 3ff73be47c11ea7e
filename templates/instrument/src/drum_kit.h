#pragma once
// A kick (key 36) and a closed hi-hat (key 42), played from MIDI: both on the main stereo mix,
// the kick alone on the auxiliary output as well.
#include <array>
#include <atomic>
#include <cstdint>

#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/parameter_definition.h"

class DrumKit final : public qvcore::CoreInstance {
public:
    explicit DrumKit(const qvcore::OpenInstanceRecord& open);

private:
    int32_t parameterCount() const override;
    void describeParameter(int32_t index, qvcore::ParameterDescription& out) const override;
    bool parameterValue(int32_t index, float& plain) const override;
    bool setParameterValue(int32_t index, float plain) override;
    void hostMidiEvents(const qvcore::HostMidiEventsRecord& events) override;
    int32_t process(const qvcore::ProcessRecord& block) override;
    bool saveState(std::vector<uint8_t>& payload) const override;
    bool loadState(const uint8_t* payload, size_t size, int32_t layoutVersion) override;
    bool loadRawState(const uint8_t* bytes, size_t size) override;

    // A note on taken from the block's MIDI: which drum, how hard, at which frame.
    struct Hit {
        uint32_t frame;
        uint8_t key;
        float velocity;
    };
    // One drum sounding: time since its hit, and its loudness.
    struct Voice {
        double seconds = 0;
        float velocity = 0;
        bool sounding = false;
    };
    void strike(const Hit& hit);
    float nextKick();
    float nextHat();

    std::array<std::atomic<float>, 3> values_;  // plain values; set from the UI and the audio thread
    // The block's notes, in order; more than fit in a block of MIDI are dropped (no allocation on
    // the audio thread).
    std::array<Hit, 256> hits_{};
    size_t hitCount_ = 0;
    Voice kick_;
    Voice hat_;
    double kickPhase_ = 0;  // in cycles
    uint32_t noise_ = 0x9E3779B9u;
    float lastNoise_ = 0;
};
