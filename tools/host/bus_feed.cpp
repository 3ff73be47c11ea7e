/*
 * Copies one block of a file's samples into an input bus, fitting differing channel counts, and
 * words the warning for such a fit; the cases of the two functions must stay in step.
 */
#include "bus_feed.h"

#include <algorithm>

namespace HostTool {

using namespace Steinberg;

void FeedBus(const AudioData& file, AudioBuses& buses, int32 bus, int64_t start, int32 length)
{
    const int32 busChannels = buses.channels(bus);
    const auto fileChannels = static_cast<int32>(file.channels.size());
    // The frames the file still has from start on, limited to the block: 1000 frames, start 768
    // and length 512 give 232. Later samples, and bus channels the file lacks, are not written, so
    // the caller must clear them beforehand if they are to be silent.
    const int64_t available = std::clamp<int64_t>(static_cast<int64_t>(file.frames()) - start, 0, length);
    for (int32 channel = 0; channel < busChannels; ++channel) {
        float* target = buses.channel(bus, channel);
        for (int64_t i = 0; i < available; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            // Halving the sum keeps full-scale channels in range: 1.0 and 1.0 give 1.0.
            if (busChannels == 1 && fileChannels == 2)
                target[i] = 0.5f * (file.channels[0][at] + file.channels[1][at]);
            else if (fileChannels == 1)
                target[i] = file.channels[0][at];
            else if (channel < fileChannels)
                target[i] = file.channels[channel][at];
        }
    }
}

std::string FitWarning(const std::string& what, size_t fileChannels, int32 busChannels, const std::string& bus)
{
    // A negative count becomes 0 here; cast directly to size_t it would turn huge.
    const auto wanted = static_cast<size_t>(std::max<int32>(busChannels, 0));
    if (fileChannels == wanted)
        return "";
    const auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " channel" : " channels"); };
    std::string done;
    if (fileChannels == 2 && wanted == 1)
        done = "its two channels are mixed down";
    else if (fileChannels == 1)
        done = "its one channel feeds every channel of the bus";
    else if (fileChannels > wanted)
        done = "channels " + std::to_string(wanted + 1) + " to " + std::to_string(fileChannels) + " are left out";
    else
        done = "channels " + std::to_string(fileChannels + 1) + " to " + std::to_string(wanted) + " of the bus get silence";
    return what + " has " + count(fileChannels) + ", " + bus + " takes " + count(wanted) + ": " + done;
}

}  // namespace HostTool
