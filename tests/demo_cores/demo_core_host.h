#pragma once
// A demo core DLL driven the way the hook drives it: one opened instance, requests with the
// protocol's records, and a hook callback that records the edit gestures the core sends.
#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/parameter_records.h"

inline constexpr char kDemoEffectFile[] = "demo_effect.dll";
inline constexpr char kDemoSynthFile[] = "demo_synth.dll";
inline constexpr float kTestSampleRate = 48000.0f;
inline constexpr int32_t kStereoFormat = 1;
inline constexpr int32_t kMonoFormat = 0;

struct RecordedGesture {
    qvcore::ParameterGesture gesture;
    int32_t index;
    float value;

    bool operator==(const RecordedGesture& other) const
    {
        return gesture == other.gesture && index == other.index && value == other.value;
    }
};

struct TimedMidiWord {
    uint32_t word;
    uint32_t offset;
};

// A block's audio: the main channels and, for an instrument, one extra stereo output.
struct AudioBlock {
    std::vector<std::vector<float>> main;
    std::vector<std::vector<float>> extra;  // empty, or two channels

    AudioBlock(int32_t mainChannels, int32_t extraChannels, int32_t frames)
        : main(mainChannels, std::vector<float>(frames)), extra(extraChannels, std::vector<float>(frames))
    {
    }
};

class DemoCoreHost {
public:
    explicit DemoCoreHost(const char* fileName, int32_t channelFormat = kStereoFormat);
    ~DemoCoreHost();
    DemoCoreHost(const DemoCoreHost&) = delete;
    DemoCoreHost& operator=(const DemoCoreHost&) = delete;

    bool opened() const { return instance_ != nullptr; }
    int32_t call(qvcore::CoreOpcode opcode, void* data, uint32_t arg = 1);
    int32_t describe(qvcore::PluginFormat format, qvcore::CoreDescription& description) const;

    std::vector<qvcore::ParameterDescription> parameterDescriptions();
    void setParameter(int32_t index, float plain);
    float parameter(int32_t index);
    void activate();  // SetActive 1: the core starts from its current settings
    void sendMidi(const std::vector<TimedMidiWord>& events);
    int32_t process(AudioBlock& block);

    // State requests; false when the core sets the failure flag.
    bool saveState(std::vector<uint8_t>& state);
    bool loadState(const std::vector<uint8_t>& state);
    bool loadRawState(const std::vector<uint8_t>& state);

    const std::vector<RecordedGesture>& gestures() const { return gestures_; }

private:
    struct ModuleRelease {
        void operator()(void* module) const;
    };
    static int32_t hookCallback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

    std::unique_ptr<void, ModuleRelease> module_;
    qvcore::CoreCallbackFn core_ = nullptr;
    void* instance_ = nullptr;
    std::vector<RecordedGesture> gestures_;
};
