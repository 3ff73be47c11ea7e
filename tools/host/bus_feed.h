#pragma once
// An input file fed to an input bus of its own channel count, or fitted to another one: a mono file
// feeds every channel, a stereo file is mixed down to a mono bus, other counts copy the channels
// both have. A file fitted so is worth a warning: what is heard is not all of the file.
#include <cstdint>
#include <string>

#include "audio_buses.h"
#include "audio_data.h"

namespace HostTool {

void FeedBus(const AudioData& file, AudioBuses& buses, Steinberg::int32 bus, int64_t start, Steinberg::int32 length);

// What fitting the file to the bus does, for a warning; "" when the counts are equal.
// what: the file as the user knows it ("the input in.wav").
std::string FitWarning(const std::string& what, size_t fileChannels, Steinberg::int32 busChannels,
                       const std::string& bus);

}  // namespace HostTool
