#pragma once
// An 8-bit RGB PNG file from 0x00RRGGBB pixels, its image data in stored (uncompressed) deflate
// blocks: no compression library is needed and every viewer reads it.
#include <cstdint>
#include <vector>

#include "parsed.h"

namespace HostTool {

// pixels: width * height values of 0x00RRGGBB, the top row first.
Parsed<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace HostTool
