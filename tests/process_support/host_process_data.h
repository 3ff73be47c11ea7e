/*
 * Plays the host in tests that have a component process a block. Parameter points and events are
 * gathered through add() beforehand; the component then reads them by index over the VST 3
 * interfaces and gets kResultFalse or null for an index out of range. AudioBlock owns the sample
 * memory and describes it in a ProcessData that data() fills from the current buses. data() leaves
 * the parameter and event pointers alone, so a test sets them on the reference it returns. Nothing
 * here is really counted, so each object has to outlive the block that uses it.
 */
#pragma once
// What a host hands the component with a block: audio buses with buffers of their own, parameter
// queues and an event list. Built before a block is processed, so processing allocates nothing.
// Each call reads the object's own members, as a host's lists do (the benchmark's module side
// pays for them).
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

// Stack objects of a test: the host keeps them alive for the block, no counting needed.
#define QV_UNCOUNTED_FUNKNOWN                                                                              \
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override                 \
    {                                                                                                      \
        *obj = nullptr;                                                                                    \
        return Steinberg::kNoInterface;                                                                    \
    }                                                                                                      \
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }                                           \
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

// One parameter's changes within a block. Points are handed out in the order they were given,
// neither sorted nor checked.
class HostParamQueue : public Steinberg::Vst::IParamValueQueue {
public:
    using Point = std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>;  // sample offset, value
    HostParamQueue(Steinberg::Vst::ParamID id, std::vector<Point> points) : id_(id), points_(std::move(points)) {}

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(points_.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        // The negative case is tested before the index is used as a subscript. On a refusal the
        // two output arguments keep what they held.
        if (index < 0 || index >= static_cast<Steinberg::int32>(points_.size()))
            return Steinberg::kResultFalse;
        sampleOffset = points_[index].first;
        value = points_[index].second;
        return Steinberg::kResultOk;
    }
    // The queue is complete once constructed; points cannot be added through the interface.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
    {
        return Steinberg::kResultFalse;
    }
    QV_UNCOUNTED_FUNKNOWN

private:
    Steinberg::Vst::ParamID id_;
    std::vector<Point> points_;
};

class HostParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    // Each call makes a queue of its own, even for an identifier that is already there; points are
    // not merged.
    void add(Steinberg::Vst::ParamID id, std::vector<HostParamQueue::Point> points)
    {
        queues_.push_back(std::make_unique<HostParamQueue>(id, std::move(points)));
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(queues_.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        // The list keeps ownership. Each queue is allocated by itself, so a pointer handed out
        // stays valid when a later add() makes the vector grow.
        return index >= 0 && index < static_cast<Steinberg::int32>(queues_.size()) ? queues_[index].get() : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override
    {
        // A component cannot add a queue: the list is filled by add() alone.
        return nullptr;
    }
    QV_UNCOUNTED_FUNKNOWN

private:
    std::vector<std::unique_ptr<HostParamQueue>> queues_;
};

// Events are kept in the order they were added. Unlike the parameter lists, this one also accepts
// events through the interface, so it can take a component's output too.
class HostEventList : public Steinberg::Vst::IEventList {
public:
    void add(const Steinberg::Vst::Event& event) { events_.push_back(event); }
    // The event at this index answers as unreadable.
    void makeUnreadable(Steinberg::int32 index) { unreadable_.insert(index); }

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(events_.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override
    {
        // An event marked unreadable still counts in getEventCount(), so the reader meets a
        // failure in the middle of the list. Testing for an empty set first spares the usual case
        // the lookup.
        if (index < 0 || index >= static_cast<Steinberg::int32>(events_.size()) ||
            (!unreadable_.empty() && unreadable_.count(index)))
            return Steinberg::kResultFalse;
        event = events_[index];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override
    {
        add(event);
        return Steinberg::kResultOk;
    }
    QV_UNCOUNTED_FUNKNOWN

private:
    std::vector<Steinberg::Vst::Event> events_;
    std::set<Steinberg::int32> unreadable_;
};

inline Steinberg::Vst::Event NoteOn(int16_t channel, int16_t pitch, float velocity, int32_t sampleOffset)
{
    // Fields not set below stay zero, among them the bus index and the note identifier.
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kNoteOnEvent;
    event.sampleOffset = sampleOffset;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    return event;
}

// Audio buses with buffers of their own. Channel c of a bus starts filled with a value that
// names the bus, the channel and the sample, so any copy can be traced to where it came from.
class AudioBlock {
public:
    explicit AudioBlock(Steinberg::int32 samples) : samples_(samples) {}

    // Bus 0, channel 1, sample 4 gives 1000 + 200 + 1 = 1201. A sample adds a quarter, so channels
    // stay distinct for blocks of up to 400 samples (at most 99.75), and buses for up to ten
    // channels.
    static float SampleValue(size_t bus, size_t channel, size_t sample)
    {
        return 1000.0f * static_cast<float>(bus + 1) + 100.0f * static_cast<float>(channel + 1) +
               static_cast<float>(sample) * 0.25f;
    }

    void addInput(Steinberg::int32 channels) { inputs_.push_back(makeBus(inputs_.size(), channels, true)); }
    // Output channels are not given traceable values but start at -1, which SampleValue cannot
    // yield, so a sample the component never wrote can be told from a copied one.
    void addOutput(Steinberg::int32 channels) { outputs_.push_back(makeBus(outputs_.size() + 10, channels, false)); }
    // The input's channel pointers become the output's: the host processes in place.
    void shareInputWithOutput(size_t bus) { outputs_[bus]->pointers = inputs_[bus]->pointers; }
    // The bus keeps its channel count and its buffers, but data() then passes a null channel array
    // for it.
    void removeChannelArray(bool input, size_t bus) { (input ? inputs_ : outputs_)[bus]->noArray = true; }

    float* input(size_t bus, size_t channel) { return inputs_[bus]->pointers[channel]; }
    // Goes through the pointers, so once a bus shares its input this is the input's memory.
    float* output(size_t bus, size_t channel) { return outputs_[bus]->pointers[channel]; }
    float** inputPointers(size_t bus) { return inputs_[bus]->pointers.data(); }
    float** outputPointers(size_t bus) { return outputs_[bus]->pointers.data(); }
    std::vector<float> inputCopy(size_t bus, size_t channel) const { return copy(*inputs_[bus], channel); }
    std::vector<float> outputCopy(size_t bus, size_t channel) const { return copy(*outputs_[bus], channel); }

    // The block as the host passes it; call again after changing the buses.
    Steinberg::Vst::ProcessData& data()
    {
        // Kept in members because data_ points into them: what an earlier call described is
        // replaced here.
        inputBuffers_ = buffersOf(inputs_);
        outputBuffers_ = buffersOf(outputs_);
        data_.symbolicSampleSize = Steinberg::Vst::kSample32;
        data_.numSamples = samples_;
        data_.numInputs = static_cast<Steinberg::int32>(inputBuffers_.size());
        data_.numOutputs = static_cast<Steinberg::int32>(outputBuffers_.size());
        // A block without buses passes null rather than the address of an empty list.
        data_.inputs = inputBuffers_.empty() ? nullptr : inputBuffers_.data();
        data_.outputs = outputBuffers_.empty() ? nullptr : outputBuffers_.data();
        return data_;
    }

private:
    // The samples own the memory and the pointers are what the host passes on. After sharing, an
    // output's pointers lead to the input's samples while its own lie unused.
    struct Bus {
        std::vector<std::vector<float>> samples;
        std::vector<float*> pointers;
        bool noArray = false;
    };

    std::unique_ptr<Bus> makeBus(size_t busNumber, Steinberg::int32 channels, bool filled) const
    {
        auto bus = std::make_unique<Bus>();
        for (Steinberg::int32 c = 0; c < channels; ++c) {
            // Every channel has the block's length and starts at -1; only a filled bus has that
            // overwritten.
            std::vector<float> samples(static_cast<size_t>(samples_), -1.0f);
            for (size_t i = 0; i < samples.size() && filled; ++i)
                samples[i] = SampleValue(busNumber, static_cast<size_t>(c), i);
            bus->samples.push_back(std::move(samples));
        }
        for (auto& samples : bus->samples)
            bus->pointers.push_back(samples.data());
        return bus;
    }

    static std::vector<float> copy(const Bus& bus, size_t channel)
    {
        // Reads where the pointer leads, not the bus's own samples. The first channel's size
        // serves for any channel, since all have the block's length.
        return std::vector<float>(bus.pointers[channel], bus.pointers[channel] + bus.samples[0].size());
    }

    static std::vector<Steinberg::Vst::AudioBusBuffers> buffersOf(std::vector<std::unique_ptr<Bus>>& buses)
    {
        std::vector<Steinberg::Vst::AudioBusBuffers> buffers;
        for (auto& bus : buses) {
            // Starts from zeros, so no channel is flagged as silent.
            Steinberg::Vst::AudioBusBuffers buffer{};
            buffer.numChannels = static_cast<Steinberg::int32>(bus->pointers.size());
            // The count above stays as it is even when the array is withheld, so the component
            // sees channels announced without pointers to them.
            buffer.channelBuffers32 = bus->noArray ? nullptr : bus->pointers.data();
            buffers.push_back(buffer);
        }
        return buffers;
    }

    Steinberg::int32 samples_;
    std::vector<std::unique_ptr<Bus>> inputs_;
    std::vector<std::unique_ptr<Bus>> outputs_;
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuffers_;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBuffers_;
    // Lives as long as the block, so parameter and event pointers a test has set remain through
    // later calls of data().
    Steinberg::Vst::ProcessData data_{};
};
