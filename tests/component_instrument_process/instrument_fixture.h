/*
 * Supplies the fixture and helpers for tests that run the component's process and then look at
 * what reached the core. The suite describes the core once, and each test starts after setup with
 * a cleared journal. The helpers read the requests back from the test core, build events and
 * compare samples.
 */
#pragma once
// An instrument with two auxiliary stereo outputs and no core parameters, so its parameters are
// the 130 MIDI controller proxies; each test gets a fresh component set up for blocks of up to
// kMaxBlock samples.
#include <algorithm>
#include <utility>
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/host_process_data.h"

using namespace qvcore;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace InstrumentTest {

constexpr int32 kMaxBlock = 32;

class InstrumentProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setInt32(DescriptionField::Instrument, 1);
        description.setUint32(DescriptionField::AuxOutputCount, 2);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 44100.0};
        ASSERT_EQ(component_->setupProcessing(setup), kResultOk);
        // Requests made while creating and setting up the component are dropped here, so
        // OpcodesToCore lists only what the test itself causes.
        Core().clearJournal();
    }

    // The MIDI words and offsets of the last HostMidiEvents request.
    static std::vector<std::pair<uint32_t, uint32_t>> MidiReceivedByCore()
    {
        // The first call has no buffers and only asks for the count; the second fills buffers of
        // that size. A negative count is raised to 0, since cast to size_t it would ask for a huge
        // vector.
        const int32_t count = Core().receivedMidi(nullptr, nullptr, 0);
        std::vector<uint32_t> words(static_cast<size_t>(std::max(count, 0)));
        std::vector<uint32_t> offsets(words.size());
        Core().receivedMidi(words.data(), offsets.data(), static_cast<int32_t>(words.size()));
        std::vector<std::pair<uint32_t, uint32_t>> midi;
        for (size_t i = 0; i < words.size(); ++i)
            midi.emplace_back(words[i], offsets[i]);
        return midi;
    }

    IPtr<VST3Plugin> component_;
};

// Gives a zeroed record when no Process request was made, so a test that needs one should check
// for it separately.
inline qvcore::ProcessRecord LastProcessRecord()
{
    const std::vector<TestCoreCall> calls = RequestsToCore(CoreOpcode::Process);
    return calls.empty() ? ProcessRecord{} : calls.back().recordAs<ProcessRecord>();
}

inline Steinberg::Vst::Event MidiDataEvent(const std::vector<uint8>& bytes, int32 sampleOffset)
{
    Event event{};
    event.type = Event::kDataEvent;
    event.sampleOffset = sampleOffset;
    event.data.size = static_cast<uint32>(bytes.size());
    event.data.type = DataEvent::kMidiSysEx;
    // The event points into the caller's vector, which must stay alive and unchanged until the
    // event has been processed.
    event.data.bytes = bytes.data();
    return event;
}

inline std::vector<qvcore::CoreOpcode> OpcodesToCore()
{
    std::vector<CoreOpcode> opcodes;
    for (const TestCoreCall& call : RequestsToCore())
        opcodes.push_back(static_cast<CoreOpcode>(call.opcode));
    return opcodes;
}

inline int32_t SamplesOtherThan(const std::vector<float>& samples, float expected)
{
    // The comparison is exact, without a tolerance, and a NaN sample counts as different whatever
    // value is expected.
    return static_cast<int32_t>(std::count_if(samples.begin(), samples.end(), [&](float v) { return v != expected; }));
}

}  // namespace InstrumentTest
