/*
 * Measures how much committed private memory remains after many live instances have each saved and
 * restored a state. Instances and stream are set up before the first reading and still exist at
 * the second, so their initial memory cancels out.
 */
#include "state_memory_win32.h"

#include <vector>

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

namespace {

// Every committed private page of the process: heaps, large allocations, thread stacks.
uint64_t CommittedPrivateBytes()
{
    uint64_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    // Steps from region to region, each time to the address just past the last one. VirtualQuery
    // returns 0 beyond the address space of the process, which ends the walk.
    for (const uint8_t* address = nullptr;
         VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

}  // namespace

bool MeasureStateMemory(IPluginFactory& factory, Vst::HostApplication& host, const BenchCoreApi& core, int instances,
                        int32_t payloadBytes, StateMemoryFigures* figures, std::string* error)
{
    core.setStateSize(payloadBytes);
    std::vector<IPtr<Vst::IComponent>> components;
    for (int i = 0; i < instances; ++i) {
        components.push_back(CreateActiveEffect(factory, host, kStereoFormat, 512, error));
        if (!components.back())
            return false;
    }
    // The host's stream is grown once beforehand, so that only the module's memory is measured.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    // The extra 4096 bytes leave room for what the module stores besides the payload, so that
    // getState need not grow the stream.
    const std::vector<uint8_t> room(static_cast<size_t>(payloadBytes) + 4096, 0);
    stream->write(const_cast<uint8_t*>(room.data()), static_cast<int32>(room.size()), nullptr);

    const uint64_t before = CommittedPrivateBytes();
    bool failed = false;
    for (const IPtr<Vst::IComponent>& component : components) {
        // Each instance overwrites the same bytes; without the rewind the stream would grow and be
        // charged to the module.
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        failed |= component->getState(stream) != kResultOk;
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        failed |= component->setState(stream) != kResultOk;
    }
    // Has to be read before the components are terminated, as that may free what is being
    // measured.
    const uint64_t after = CommittedPrivateBytes();
    for (const IPtr<Vst::IComponent>& component : components) {
        component->setActive(false);
        component->terminate();
    }
    if (failed) {
        *error = "a state round trip failed";
        return false;
    }
    figures->instances = instances;
    figures->payloadBytes = payloadBytes;
    // Converted before subtracting, since the unsigned difference would wrap if memory had shrunk.
    figures->keptMiB = (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
    return true;
}
