#pragma once
// The layout matrix: every row of the channel format table, driven through the component as a
// host drives it, with buffers fenced by guard samples. Each program describes one product (a
// description is cached per process) and runs its table of cases through these helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/named_host.h"
#include "vst3/component/vst3_plugin.h"

namespace LayoutMatrix {

// One row of the channel format table: the main pair that selects a code, the flag that offers
// it, its buses' names, and the speakers of its channels in core order and in VST 3 bus order.
struct Row {
    int32_t code;
    uint64_t input;
    uint64_t output;
    uint32_t flag;
    const char* inputName;
    const char* outputName;
    std::vector<int> coreOrder;
    std::vector<int> busOrder;

    bool surround() const { return code >= 3; }
    int32_t channels() const { return static_cast<int32_t>(coreOrder.size()); }
};

const std::vector<Row>& Rows();
// A description offering every row.
qvcore::CoreDescription EveryRowOffered(qvcore::CoreDescription description);

enum class Host { Other, Reaper };

// Channels of a bus with guard samples on both sides of every buffer.
class GuardedBus {
public:
    GuardedBus(int32_t channels, int32_t samples);
    float** pointers() { return pointers_.empty() ? nullptr : pointers_.data(); }
    int32_t channels() const { return static_cast<int32_t>(pointers_.size()); }
    float* channel(int32_t c) const { return pointers_[static_cast<size_t>(c)]; }
    // Sample i of channel c becomes value(c, i).
    template <typename Value>
    void fill(Value value)
    {
        for (int32_t c = 0; c < channels(); ++c)
            for (int32_t i = 0; i < samples_; ++i)
                pointers_[static_cast<size_t>(c)][i] = value(c, i);
    }
    // Channel c shares the buffer of another bus's channel (in-place processing).
    void share(int32_t c, float* buffer) { pointers_[static_cast<size_t>(c)] = buffer; }
    // Guard samples still as they were, on every buffer this bus owns.
    bool guardsIntact() const;

private:
    int32_t samples_;
    std::vector<std::vector<float>> storage_;
    std::vector<float*> pointers_;
};

inline constexpr float kGuard = -7777.0f;
inline constexpr int32_t kGuardSamples = 8;

// A block as the host passes it: input and output buses of guarded buffers.
struct Block {
    explicit Block(int32_t samples) : samples(samples) {}
    GuardedBus& addInput(int32_t channels);
    GuardedBus& addOutput(int32_t channels);
    Steinberg::Vst::ProcessData& data();
    bool guardsIntact() const;

    int32_t samples;
    std::vector<std::unique_ptr<GuardedBus>> inputs;
    std::vector<std::unique_ptr<GuardedBus>> outputs;

private:
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuffers_;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBuffers_;
    Steinberg::Vst::ProcessData data_{};
};

// A distinct value per input bus, channel and sample, far below the core's slot marks.
float Signal(int32_t bus, int32_t channel, int32_t sample);

// What the core received with the last block; nothing when no block reached it.
std::optional<TestCoreBlock> LastBlock();

// A component initialised in the host, set up for blocks of up to kMaxBlock and active.
inline constexpr int32_t kMaxBlock = 32;
struct Started {
    std::unique_ptr<SetupTest::NamedHost> host;
    Steinberg::IPtr<VST3Plugin> component;
};
Started Start(Host host);
void Activate(VST3Plugin& component);

// The arrangement request of a host: input 0 and output 0, then the auxiliary buses it also
// lists (stereo each), as hosts send every bus.
Steinberg::tresult Ask(VST3Plugin& component, std::optional<uint64_t> input, uint32_t auxInputs,
                       std::optional<uint64_t> output, uint32_t auxOutputs);

// The component names the factory's controller class, and none when the factory lists none.
void CheckControllerClass();

}  // namespace LayoutMatrix
