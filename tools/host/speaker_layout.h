#pragma once
// Speaker arrangements (VST 3 speaker masks) named on the command line: "mono", "stereo",
// "5.1", ... or a mask.
#include <optional>
#include <string>

#include <cstdint>

namespace HostTool {

// A layout name (case-insensitive) or a nonzero mask in decimal or "0x" hexadecimal.
std::optional<uint64_t> ParseSpeakerLayout(const std::string& text);
extern const char kSpeakerLayoutNames[];

}  // namespace HostTool
