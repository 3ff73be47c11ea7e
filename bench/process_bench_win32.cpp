/*
 * Measures what a block costs through the module compared with the same block sent straight to the
 * core, and which imports the audio thread calls meanwhile. A BenchBlock holds one block in both
 * forms, built from the same values. OpenDirectInstance has to succeed before MeasureProcess,
 * which warms up both sides, times them in alternation and then compares the core's tallies to
 * show that both did equal work. CountAudioThread uses only the module side, on a thread of its
 * own.
 */
#include "process_bench_win32.h"

#include <cstring>
#include <thread>

#include "qvcore/channel_count.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/instance_records.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "hook/block_midi.h"
#include "process_support/host_process_data.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

// Any format other than 7.1 is reported as stereo.
std::string LayoutName(int32_t channelFormat) { return channelFormat == kSurround71Format ? "7.1" : "stereo"; }

// A block as both sides send it: the host's process data for the module; the same buffers, MIDI
// words and parameter values for the core.
class BenchBlock {
public:
    // Builds everything up front, so sending a block prepares no events or values. The process
    // data and the records point into this object's own members, so it has to stay where it was
    // built.
    explicit BenchBlock(const ProcessCase& kase) : kase_(kase), audio_(kase.frames)
    {
        const int32 channels = static_cast<int32>(ChannelCount(kase.channelFormat));
        audio_.addInput(channels);
        audio_.addOutput(channels);
        // Input and output share their buffers, so processing happens in place, as it does for the
        // core with its single set of channels.
        audio_.shareInputWithOutput(0);
        for (int32_t i = 0; i < kase.parameterChanges; ++i) {
            // Each parameter gets its own value: index 2 sends 0.4 to the module as a double and
            // to the core as a float.
            const double value = 0.3 + 0.05 * i;
            changes_.add(static_cast<ParamID>(i), {{0, value}});
            parameterValues_.push_back(static_cast<float>(value));
        }
        for (int32_t i = 0; i < kase.midiEvents; ++i) {
            // Spreads the events evenly and in rising order, with each offset below the frame
            // count: 4 events in 64 frames fall on 0, 16, 32 and 48.
            const int32_t offset = i * kase.frames / (kase.midiEvents ? kase.midiEvents : 1);
            const int16_t pitch = static_cast<int16_t>(40 + i % 40);
            Event event = NoteOn(0, pitch, 0.75f, offset);
            uint32_t status = 0x90;
            if (i % 2) {
                // Odd events become note-offs. The event's payload is a union, so the note-off
                // fields are written anew over those of the note-on.
                event.type = Event::kNoteOffEvent;
                event.noteOff.channel = 0;
                event.noteOff.pitch = pitch;
                event.noteOff.velocity = 0.0f;
                status = 0x80;
            }
            events_.add(event);
            // Status, pitch and velocity fill the word from the top byte down. Event 0 gives
            // 0x90285F00, a note-on at pitch 40 with velocity 95, which is 0.75 of 127 rounded
            // down; event 1 gives 0x80290000.
            words_.push_back(status << 24 | static_cast<uint32_t>(pitch) << 16 | (i % 2 ? 0u : 95u) << 8);
            offsets_.push_back(static_cast<uint32_t>(offset));
        }
        context_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
        context_.sampleRate = 48000.0;
        context_.tempo = 120.0;
        context_.timeSigNumerator = 4;
        context_.timeSigDenominator = 4;

        data_ = &audio_.data();
        data_->inputParameterChanges = kase.parameterChanges ? &changes_ : nullptr;
        data_->inputEvents = &events_;
        data_->processContext = &context_;

        // These pointers are taken after the loops above, since a growing vector may move its
        // storage.
        corePointers_.assign(audio_.outputPointers(0), audio_.outputPointers(0) + channels);
        midiRecord_.count = kase.midiEvents;
        midiRecord_.words = words_.data();
        midiRecord_.offsets = offsets_.data();
        processRecord_.frameCount = kase.frames;
        processRecord_.channels = corePointers_.data();
        processRecord_.transport = &transport_;
    }

    void throughModule(IAudioProcessor& processor) { processor.process(*data_); }

    // What the hook sends for the block, and nothing else: the parameter values, the MIDI, the audio.
    void straightToCore(CoreCallbackFn core, void* instance)
    {
        for (int32_t i = 0; i < kase_.parameterChanges; ++i) {
            ParameterValueRecord record{i, parameterValues_[static_cast<size_t>(i)]};
            core(kHookMagic, static_cast<int32_t>(CoreOpcode::SetParameterValue), 0, instance, &record);
        }
        if (midiRecord_.count > 0) {
            // The core gets a writable pointer, so each call hands it a copy and the stored record
            // stays the same for the next block. The process record is treated likewise.
            HostMidiEventsRecord record = midiRecord_;
            core(kHookMagic, static_cast<int32_t>(CoreOpcode::HostMidiEvents), 0, instance, &record);
        }
        ProcessRecord record = processRecord_;
        core(kHookMagic, static_cast<int32_t>(CoreOpcode::Process), 0, instance, &record);
    }

private:
    ProcessCase kase_;
    AudioBlock audio_;
    HostParameterChanges changes_;
    HostEventList events_;
    ProcessContext context_{};
    ProcessData* data_ = nullptr;
    std::vector<float> parameterValues_;
    std::vector<uint32_t> words_;
    std::vector<uint32_t> offsets_;
    std::vector<float*> corePointers_;
    TransportRecord transport_{};
    HostMidiEventsRecord midiRecord_{};
    ProcessRecord processRecord_{};
};

namespace {

IAudioProcessor& ModuleSide(ProcessSides& sides, const ProcessCase& kase)
{
    return kase.channelFormat == kSurround71Format ? *sides.surround : *sides.stereo;
}

int32_t ModuleCoreIndex(const ProcessSides& sides, const ProcessCase& kase)
{
    // Has to choose by the same test as ModuleSide, or the tally read would belong to another
    // instance than the one driven.
    return kase.channelFormat == kSurround71Format ? sides.surroundCoreIndex : sides.stereoCoreIndex;
}

// A single direct instance serves both layouts, so it is switched to the case's format before
// measuring.
void SetDirectFormat(ProcessSides& sides, int32_t channelFormat)
{
    SampleRateAndFormatRecord record{48000.0f, channelFormat};
    sides.core.callback(kHookMagic, static_cast<int32_t>(CoreOpcode::SetSampleRateAndFormat), 0,
                        sides.directInstance, &record);
}

bool SameWork(const BenchCoreTally& a, const BenchCoreTally& b)
{
    // Requiring at least one block keeps two empty tallies from passing as equal work.
    return a.blocks == b.blocks && a.samples == b.samples && a.midiEvents == b.midiEvents &&
           a.parameterChanges == b.parameterChanges && a.blocks > 0;
}

}  // namespace

bool OpenDirectInstance(ProcessSides& sides, std::string* error)
{
    auto record = std::make_unique<OpenInstanceRecord>();
    std::memset(record.get(), 0, sizeof *record);
    record->formatCode = static_cast<int32_t>(PluginFormat::Vst3);
    // The core stores the instance here. The null check below relies on directInstance being null
    // before the call.
    record->instanceHandle = &sides.directInstance;
    record->sampleRate = 48000.0f;
    record->channelFormat = kStereoFormat;
    // Read before the open, while the next index is still the one this instance will get.
    sides.directCoreIndex = sides.core.nextInstance();
    sides.core.callback(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, record.get());
    if (!sides.directInstance) {
        *error = "the core opened no instance";
        return false;
    }
    return true;
}

ProcessFigures MeasureProcess(ProcessSides& sides, const ProcessCase& kase, int rounds, int blocksPerRound)
{
    BenchBlock block(kase);
    IAudioProcessor& module = ModuleSide(sides, kase);
    SetDirectFormat(sides, kase.channelFormat);
    // Both sides warm their caches and the module's queues first.
    for (int i = 0; i < blocksPerRound; ++i) {
        block.throughModule(module);
        block.straightToCore(sides.core.callback, sides.directInstance);
    }
    // Cleared after the warm-up so that the tallies cover the timed blocks alone: 10 rounds of 100
    // blocks should show 1000 on each side.
    sides.core.clearTallies();
    ProcessFigures figures{kase, {}, false};
    figures.timing = MeasureSideBySide(
        rounds, blocksPerRound,
        [&](int blocks) {
            const int64_t start = ClockTicks();
            for (int i = 0; i < blocks; ++i)
                block.throughModule(module);
            return TicksToNs(ClockTicks() - start);
        },
        [&](int blocks) {
            const int64_t start = ClockTicks();
            for (int i = 0; i < blocks; ++i)
                block.straightToCore(sides.core.callback, sides.directInstance);
            return TicksToNs(ClockTicks() - start);
        });
    BenchCoreTally throughModule{};
    BenchCoreTally direct{};
    figures.equalWork = sides.core.readTally(ModuleCoreIndex(sides, kase), &throughModule) &&
                        sides.core.readTally(sides.directCoreIndex, &direct) && SameWork(throughModule, direct);
    return figures;
}

int32_t FloodEvents() { return static_cast<int32_t>(4 * kReservedBlockMidiEvents); }

// Appends to results without clearing it, and runs the cases even when the self-test sees no
// allocation; the return value tells the caller whether the counts mean anything.
bool CountAudioThread(ProcessSides& sides, ImportCounter& counter, const ProcessCase& firstBlockCase,
                      const std::vector<ProcessCase>& cases, int warmBlocks, int countedBlocks,
                      uint64_t* selfTestAllocations, std::vector<AudioThreadCounts>* results)
{
    bool counterSees = false;
    std::thread audio([&] {
        counter.countThread(GetCurrentThreadId());
        BenchBlock first(firstBlockCase);
        // Comes after the block is built, so that the allocations of BenchBlock are not counted.
        // The blocks below follow the same order.
        counter.reset();
        first.throughModule(*sides.stereo);
        // The counts are taken before push_back runs, so its own allocation is not among them.
        results->push_back({firstBlockCase, 1, true, counter.calledImports()});

        BenchBlock flood({kStereoFormat, 64, FloodEvents(), 0});
        counter.reset();
        flood.throughModule(*sides.stereo);
        *selfTestAllocations = counter.total("module", ImportClass::Allocation);
        counterSees = *selfTestAllocations > 0;
        for (const ProcessCase& kase : cases) {
            BenchBlock block(kase);
            IAudioProcessor& module = ModuleSide(sides, kase);
            for (int i = 0; i < warmBlocks; ++i)
                block.throughModule(module);
            counter.reset();
            for (int i = 0; i < countedBlocks; ++i)
                block.throughModule(module);
            results->push_back({kase, countedBlocks, false, counter.calledImports()});
        }
        // Windows may give an ended thread's id to a new one, so the id is replaced before this
        // thread ends.
        counter.countThread(0);
    });
    // The join makes the results and counterSees, written on the other thread, ready to read here.
    audio.join();
    return counterSees;
}
