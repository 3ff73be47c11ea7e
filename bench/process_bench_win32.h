#pragma once
// Blocks through the module against the same blocks sent straight to the core, and the imports
// the audio thread calls while blocks run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_host_win32.h"
#include "import_counter_win32.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "rounds.h"

struct ProcessCase {
    int32_t channelFormat;  // kStereoFormat or kSurround71Format
    int32_t frames;
    int32_t midiEvents;
    int32_t parameterChanges;
};
std::string LayoutName(int32_t channelFormat);

class BenchBlock;

// One component of each layout, and one instance of the core opened directly.
struct ProcessSides {
    Steinberg::Vst::IAudioProcessor* stereo = nullptr;
    Steinberg::Vst::IAudioProcessor* surround = nullptr;
    int32_t stereoCoreIndex = -1;  // the core instances behind them, in opening order
    int32_t surroundCoreIndex = -1;
    BenchCoreApi core;
    void* directInstance = nullptr;
    int32_t directCoreIndex = -1;
};

// Opens the core instance that the direct side drives, as the hook would open one.
bool OpenDirectInstance(ProcessSides& sides, std::string* error);

struct ProcessFigures {
    ProcessCase kase;
    SideBySide timing;  // first: through the module, second: the core directly; ns per block
    bool equalWork;     // the core received the same blocks, samples, MIDI and parameters from both
};

ProcessFigures MeasureProcess(ProcessSides& sides, const ProcessCase& kase, int rounds, int blocksPerRound);

struct AudioThreadCounts {
    ProcessCase kase;
    int blocks;
    bool firstBlock;                 // the case's first block on the thread, without warm-up
    std::vector<ImportCount> calls;  // every import the audio thread called, module and core
};

// Events in the self-test's block: four times what the module reserves for a block's MIDI.
int32_t FloodEvents();

// On a thread of its own: first the first block of firstBlockCase, counted as the thread's
// first; then the self-test, a block of FloodEvents() events that makes the module's MIDI grow
// (false when the counter does not see that allocation: a count of 0 would then prove nothing);
// then, per case, warm-up blocks and the counted blocks. firstBlockCase and the self-test run on
// the stereo component.
bool CountAudioThread(ProcessSides& sides, ImportCounter& counter, const ProcessCase& firstBlockCase,
                      const std::vector<ProcessCase>& cases, int warmBlocks, int countedBlocks,
                      uint64_t* selfTestAllocations, std::vector<AudioThreadCounts>* results);
