#pragma once
// Writes audio as a RIFF/WAVE file in the chosen sample format. PCM samples are clipped to the
// full scale and rounded; non-finite samples are written as silence.
#include <cstdint>
#include <vector>

#include "audio_data.h"
#include "parsed.h"

namespace HostTool {

// Refused when the audio has no channels or would not fit the format's 4 GiB limit.
Parsed<std::vector<uint8_t>> EncodeWav(const AudioData& audio, SampleFormat format);

}  // namespace HostTool
