#pragma once
// A 32-bit top-down BMP file from rows of blue-green-red-unused pixels.
#include <cstdint>
#include <vector>

#include "parsed.h"

namespace HostTool {

// pixels: width * height values of 0x00RRGGBB, the top row first.
Parsed<std::vector<uint8_t>> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace HostTool
