#pragma once
// Reads RIFF/WAVE files: PCM 16, 24 and 32 bit and 32-bit float (plain or extensible format),
// mono or stereo. Anything else, and any truncated or inconsistent file, is refused with a reason.
#include <cstdint>
#include <vector>

#include "audio_data.h"
#include "parsed.h"

namespace HostTool {

Parsed<AudioData> ReadWav(const std::vector<uint8_t>& bytes);

}  // namespace HostTool
