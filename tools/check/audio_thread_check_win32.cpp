/*
 * Plays sixteen blocks through an active instance on a thread of its own and reports which imports
 * the core called meanwhile. The instance is opened and activated on the calling thread before the
 * counter is patched in, so what the core prepares there is not held against it. The audio thread
 * switches the counting on and off for itself, and the results are read after it has been joined.
 * Runtime imports are passed over, other calls fail the check, and a core that cannot be patched
 * only earns a warning.
 */
#include "audio_thread_check.h"

#include <windows.h>

#include <map>
#include <string>
#include <thread>

#include "check_blocks.h"
#include "check_progress.h"
#include "import_counter_win32.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr float kRate = 48000.0f;
constexpr int32_t kFrames = 256;
// Must stay above 3 for the check to include the MIDI of blocks 1 and 3.
constexpr size_t kBlocks = 16;

HMODULE ModuleOf(const void* address)
{
    HMODULE module = nullptr;
    // The address may lie anywhere inside the module. The reference count is left alone, so the
    // handle needs no FreeLibrary and does not keep the core loaded.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

}  // namespace

void CheckAudioThreadCalls(const CoreConnection& core, const CoreDescription& product, Report& report)
{
    const std::string check = "audio thread";
    NoteCheck(check);
    const int32_t format = product.defaultChannelFormat();
    ActiveInstance instance(core, product, kRate, format);
    std::string error;
    // The counter puts the import table back before the core is unloaded: it goes first.
    ImportCounter counter;
    const HMODULE module = ModuleOf(reinterpret_cast<const void*>(core.callback));
    if (!module || !counter.patch(module, "core", &error)) {
        report.warn(check, "the core's calls could not be counted: " + (module ? error : "no module at its callback"));
        return;
    }
    std::thread audio([&] {
        // Counting follows this thread's id. The buffers made in the loop belong to this program
        // and do not go through the core's import table, so they add nothing.
        counter.countThread(GetCurrentThreadId());
        for (size_t block = 0; block < kBlocks; ++block) {
            BlockChannels channels(product, format, kFrames);
            channels.channels.fillSignal(static_cast<uint32_t>(block));
            channels.sideChain.fillSignal(static_cast<uint32_t>(block));
            const std::vector<uint32_t> words = MidiForBlock(block);
            instance.process(channels, kFrames, words, std::vector<uint32_t>(words.size(), kFrames / 2));
        }
        // No thread has the id 0. Set before the thread ends, it keeps out what the core's DllMain
        // may do when told of the thread's exit.
        counter.countThread(0);
    });
    audio.join();
    std::string calls;
    for (const ImportCount& call : counter.calledImports()) {
        if (call.kind == ImportClass::Runtime)
            continue;
        calls += (calls.empty() ? "" : ", ") + call.function + " (" + ImportClassName(call.kind) + ", " +
                 std::to_string(call.calls) + (call.calls == 1 ? " call)" : " calls)");
    }
    const std::string blocks = std::to_string(kBlocks) + " blocks of Process and HostMidiEvents";
    if (calls.empty())
        report.pass(check, "no allocation, lock or system call in " + blocks);
    else
        report.fail(check, "in " + blocks + " the core called " + calls +
                               ": hosts make both requests on their audio thread, where waiting for the heap, a lock "
                               "or the system makes the sound drop out; allocate and prepare in "
                               "SetSampleRateAndFormat or SetActive, and hand data between threads without locks");
}

}  // namespace HostTool
