/*
 * Times saving and restoring a component's state through a memory stream against two plain copies
 * of equally many bytes. An untimed trip comes first, so a broken state path is reported before
 * any round runs.
 */
#include "state_bench_win32.h"

#include <cstring>
#include <vector>

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

double StateFigures::gigabytesPerSecond() const
{
    const double ns = timing.firstMedian();
    // Bytes per nanosecond equal gigabytes per second: 1,000,000 bytes in 500,000 ns make 2. A
    // zero median gives 0 instead of a division by zero.
    return ns > 0.0 ? static_cast<double>(payloadBytes) / ns : 0.0;
}

bool MeasureState(Vst::IComponent& component, const BenchCoreApi& core, int32_t payloadBytes, int rounds,
                  int tripsPerRound, StateFigures* figures, std::string* error)
{
    core.setStateSize(payloadBytes);
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    bool failed = false;
    auto roundTrip = [&] {
        int64 position = 0;
        stream->seek(0, IBStream::kIBSeekSet, &position);
        failed |= component.getState(stream) != kResultOk;
        stream->tell(&position);
        // The stream must end exactly 12 bytes past the payload length, so 1000 bytes have to
        // leave it at 1012; a truncated save is caught here.
        failed |= position != static_cast<int64>(payloadBytes) + 12;
        // Without this rewind setState would start reading at the end of what was just written.
        stream->seek(0, IBStream::kIBSeekSet, &position);
        failed |= component.setState(stream) != kResultOk;
    };
    roundTrip();  // the stream grows once, as a host's would
    if (failed) {
        *error = "a state round trip failed";
        return false;
    }

    std::vector<uint8_t> source(static_cast<size_t>(payloadBytes), 0x5A);
    std::vector<uint8_t> copy(source.size());
    figures->payloadBytes = payloadBytes;
    figures->timing = MeasureSideBySide(
        rounds, tripsPerRound,
        [&](int trips) {
            const int64_t start = ClockTicks();
            for (int i = 0; i < trips; ++i)
                roundTrip();
            return TicksToNs(ClockTicks() - start);
        },
        [&](int trips) {
            const int64_t start = ClockTicks();
            for (int i = 0; i < trips; ++i) {
                // One copy out and one back, matching the save and the restore.
                std::memcpy(copy.data(), source.data(), source.size());
                std::memcpy(source.data(), copy.data(), copy.size());
            }
            asm volatile("" : : "r"(source.data()), "r"(copy.data()) : "memory");  // the copies stay
            return TicksToNs(ClockTicks() - start);
        });
    if (failed)
        *error = "a state round trip failed";
    return !failed;
}
